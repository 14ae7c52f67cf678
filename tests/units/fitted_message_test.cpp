// Messages with a file name shortened to fit one screen row.
#include "units/fitted_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A cut name keeps its start and its end around three dots, and an odd column goes to the end: 10
// columns less 3 dots leave 7, split into abc and wxyz.
TEST(FittedMessageTest, NamesAreShortenedInTheMiddleOnlyWhenTheyDoNotFit) {
  struct Case {
    std::string name;
    size_t room;
    std::string shown;
  };
  const Case cases[] = {
      {"exercise.txt", 12, "exercise.txt"},
      {"exercise.txt", 11, "exer....txt"},
      {"abcdefghijklmnopqrstuvwxyz", 10, "abc...wxyz"},
      {"abcdefghijklmnopqrstuvwxyz", 2, "abc...xyz"},  // never fewer than 9
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitName(c.name, c.room), c.shown) << c.name << " in " << c.room;
  }
}

TEST(FittedMessageTest, AMessageWithALongNameFillsOneRowAtMost) {
  // 5 + 250 + 4 = 259 characters, so the name must be cut while the text around it stays whole.
  const std::string name = "/tmp/" + std::string(250, 'x') + ".txt";
  const std::string text = MessageWithName("Cannot open file \"", name, "\": File name too long");
  EXPECT_EQ(text.size(), kMessageWidth);
  // With position 0, rfind can match only at the very start, which makes this a prefix check.
  EXPECT_EQ(text.rfind("Cannot open file \"/tmp/xxx", 0), 0u) << text;
  EXPECT_NE(text.find("...xxx"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 28), "xxx.txt\": File name too long");
  EXPECT_EQ(MessageWithName("Saved ", "a.txt", " (3 lines)."), "Saved a.txt (3 lines).");
}

TEST(FittedMessageTest, SeveralNamesShareTheRowAndShortNamesStayWhole) {
  const std::string a(100, 'a'), b(100, 'b');
  struct Case {
    std::vector<NamedPart> parts;
    std::string shown;
  };
  // In the long case the fixed text and p.tex take 16 columns, and the cut names 31 and 32, the
  // spare column going to the last. In the final case the fixed text takes 67, so two names at the
  // minimum of 9 would need 85.
  const Case cases[] = {
      {{{"p.tex", " and "}, {"k.tex", "."}}, "Saved p.tex and k.tex."},
      // Room left by the short name goes to the long ones, shortened alike.
      {{{"p.tex", ", "}, {a, ", "}, {b, "."}},
       "Saved p.tex, " + a.substr(0, 14) + "..." + a.substr(0, 14) + ", " + b.substr(0, 14) +
           "..." + b.substr(0, 15) + "."},
      // Nine columns a name cannot be kept: no message.
      {{{a, std::string(60, ' ')}, {b, "."}}, ""},
  };
  for (const Case& c : cases) {
    const std::string text = MessageWithNames("Saved ", c.parts);
    EXPECT_EQ(text, c.shown);
    EXPECT_LE(text.size(), kMessageWidth);
  }
}
