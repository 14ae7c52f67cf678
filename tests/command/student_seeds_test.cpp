// The seeds derived from a secret and an id: known values (computed with an
// independent HMAC-SHA256, `printf %s ID | openssl dgst -sha256 -hmac
// SECRET`), as the README gives them.
#include "command/student_seeds.h"

#include <gtest/gtest.h>

#include <string_view>

TEST(StudentSeedsTest, KnownValues) {
  struct Case {
    const char* secret;
    const char* id;
    std::array<int, 3> seeds;
  };
  const Case cases[] = {
      // digest 5cfdb480 070507ef a820ddcc ...
      {"geheim 2026", "001", {10688, 20223, 6220}},
      // digest 4d37613f 7f8fd903 bdebd10a ...
      {"geheim 2026", "anna.berg", {15007, 23635, 18298}},
      // digest 13d4b17a 5b6f6122 a56abb73 ...
      {"geheim 2026", "002", {6170, 6018, 25443}},
      // An empty key and an empty message: digests 7ba4120c ceddfbe8 ...
      // and f27e6527 d6b84084 ...
      {"", "001", {92, 14440, 23911}},
      {"x", "", {9703, 29364, 1639}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DeriveStudentSeeds(c.secret, c.id), c.seeds) << c.secret << " " << c.id;
  }
  // One key for a whole roster gives every id its own seeds, as derived
  // one by one (each id's hash starts afresh from the key).
  const StudentSeedKey key("geheim 2026");
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      if (std::string_view(c.secret) == "geheim 2026") {
        EXPECT_EQ(key.Seeds(c.id), c.seeds) << c.id;
      }
    }
  }
}

TEST(StudentSeedsTest, SecretAndIdBothChangeTheSeeds) {
  const auto base = DeriveStudentSeeds("geheim 2026", "001");
  EXPECT_NE(DeriveStudentSeeds("geheim 2027", "001"), base);
  EXPECT_NE(DeriveStudentSeeds("geheim 2026", "002"), base);
  for (int s : DeriveStudentSeeds("x", "")) {
    EXPECT_GE(s, 0);
    EXPECT_LE(s, 29999);
  }
}

TEST(StudentSeedsTest, ASecretFileIsItsTextWithoutByteOrderMarkAndLastLineEnds) {
  for (const char* file : {"geheim 2026", "geheim 2026\n", "geheim 2026\r\n", "geheim 2026\n\r\n",
                           "\xEF\xBB\xBFgeheim 2026\n"}) {
    std::string text = file;
    EXPECT_EQ(SecretOfFileText(text), "") << file;
    EXPECT_EQ(text, "geheim 2026");
    // The test vector above, from a file.
    EXPECT_EQ(DeriveStudentSeeds(text, "001"), (std::array<int, 3>{10688, 20223, 6220}));
  }
  for (const char* file : {" geheim", "geheim ", "\tgeheim\n", "geheim\t\r\n", "a\nb", "a\rb\n",
                           "\xEF\xBB\xBF geheim"}) {
    std::string text = file;
    EXPECT_NE(SecretOfFileText(text), "") << file;
  }
}
