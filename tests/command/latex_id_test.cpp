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

// Names: letters as in ids, LaTeX's specials and the signs the old encoding
// draws wrongly as commands, T1 asked for only where it is needed; a letter
// of another script or an emoji cannot be set.
TEST(LatexIdTest, NamesAreSetWithTheirSignsAndAccents) {
  const struct {
    const char* name;
    const char* tex;
    bool t1;
  } cases[] = {
      {"Anna Berg", "Anna Berg", false},
      {"O'Brien-Smith, Jr.", "O'Brien-{}Smith,{} Jr.", false},
      {"M\xC3\xBCller", "M\\\"{u}ller", true},
      {"A & B 100% #1 $5", "A \\& B 100\\% \\#1 \\$5", false},
      {"a_b {c} ~d^ \\e", "a\\_b \\{c\\} \\textasciitilde{}d\\textasciicircum{} \\textbackslash{}e",
       true},
      {"<Ann> \"Bo\" |x|",
       "\\textless{}Ann\\textgreater{} \\textquotedbl{}Bo\\textquotedbl{} "
       "\\textbar{}x\\textbar{}",
       true},
      {"D\xE2\x80\x99"
       "Arcy \xE2\x80\x93 Z",
       "D'Arcy -- Z", false},
  };
  for (const auto& c : cases) {
    bool t1 = false;
    char32_t bad = 0;
    EXPECT_EQ(LatexNameText(c.name, &t1, &bad), c.tex) << c.name;
    EXPECT_EQ(t1, c.t1) << c.name;
    EXPECT_EQ(bad, 0u) << c.name;
  }
  const struct {
    const char* name;
    char32_t bad;
  } refused[] = {
      {"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD", 0x418},  // Cyrillic
      {"Ann \xF0\x9F\x98\x80", 0x1F600},            // an emoji
      {"Ann \xC2\xA9", 0xA9},                       // a symbol
  };
  for (const auto& c : refused) {
    bool t1 = false;
    char32_t bad = 0;
    EXPECT_EQ(LatexNameText(c.name, &t1, &bad), "") << c.name;
    EXPECT_EQ(bad, c.bad) << c.name;
  }
}
