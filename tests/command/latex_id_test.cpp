// Ids in the LaTeX documents: every accented Latin letter as accent commands
// around its base, the letters of other scripts refused.
#include "command/latex_id.h"

#include <gtest/gtest.h>

TEST(LatexIdTest, AccentedLettersBecomeAccentCommands) {
  const struct {
    const char* id;
    const char* tex;
  } cases[] = {
      {"anna", ""},  // ASCII ids are written as they always were
      {"Jos\xC3\xA9", "Jos\\'{e}"},
      {"Nguy\xE1\xBB\x85n", "Nguy\\~{\\^{e}}n"},  // two accents
      {"\xC3\xAD", "\\'{\\i{}}"},                 // an accent above i stands on dotless i
      {"\xE1\xBB\x8B", "\\d{i}"},                 // one below does not
      {"\xC8\x98", "\\textcommabelow{S}"},
      {"\xC4\x85", "\\k{a}"},
      {"\xC5\x91", "\\H{o}"},
      {"x\xCC\x84y", "\\={x}y"},  // a combining mark of its own
      {"\xC3\x9F\xC3\x98\xC5\x81\xC3\x9E\xC4\x91\xC5\x8B", "\\ss{}\\O{}\\L{}\\TH{}\\dj{}\\ng{}"},
      {"\xC3\xA9-_.+@", "\\'{e}-{}\\_.+@"},
  };
  for (const auto& c : cases) {
    char32_t bad = 0;
    EXPECT_EQ(LatexIdText(c.id, &bad), c.tex) << c.id;
    EXPECT_EQ(bad, 0u) << c.id;
  }
  const struct {
    const char* id;
    char32_t bad;
  } refused[] = {
      {"\xD0\x98\xD0\xB2", U'\u0418'},  // Cyrillic
      {"a\xE7\x8E\x8B", U'\u738B'},     // CJK
      {"\xC4\xB8", U'\u0138'},          // kra: no T1 letter
      {"e\xCC\xB0", U'\u0330'},         // tilde below: no LaTeX accent
  };
  for (const auto& r : refused) {
    char32_t bad = 0;
    EXPECT_EQ(LatexIdText(r.id, &bad), "") << r.id;
    EXPECT_EQ(bad, r.bad) << r.id;
  }
}
