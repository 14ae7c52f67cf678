// A short fixed-seed run of the key-sequence fuzzer: whole sessions of both
// modes must end cleanly at end of input, with no runaway output, no move
// outside the screen and every written file in CR LF lines.
#include "fuzz/key_fuzzer.h"

#include <gtest/gtest.h>

#include "test_support.h"

TEST(KeyFuzzerTest, ScriptsAreReproducibleAndVaried) {
  EXPECT_EQ(FuzzKeyScript(42), FuzzKeyScript(42));
  EXPECT_NE(FuzzKeyScript(42), FuzzKeyScript(43));
}

TEST(KeyFuzzerTest, KeysAreDescribedOnOneReadableLine) {
  struct Case {
    std::string script;
    std::string shown;
  };
  const Case cases[] = {
      {"s\x11\x11w2\r", "s^Q^Qw2^M"},
      {std::string("\x1b") + '\0' + 'H' + '\0' + ';' + '\0' + static_cast<char>(134),
       "^[<Up><F1><F12>"},
      {std::string(1, '\0') + static_cast<char>(99) + "\\\x7f\xe9", "<#99>\\\\^?\\xe9"},
  };
  for (const Case& c : cases) EXPECT_EQ(DescribeKeys(c.script), c.shown);
}

TEST(KeyFuzzerTest, FixedSeedSessionsHaveNoFindings) {
  FuzzStats stats;
  for (uint64_t seed = 1; seed <= 150; ++seed) {
    RunFuzzSession(seed, stats);
  }
  EXPECT_EQ(stats.sessions, 150u);
  for (const auto& f : stats.findings) ADD_FAILURE() << "seed " << f.seed << ": " << f.what;
}
