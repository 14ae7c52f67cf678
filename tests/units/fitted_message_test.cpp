// Messages with a file name shortened to fit one screen row.
#include "units/fitted_message.h"

#include <gtest/gtest.h>

#include <string>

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
  const std::string name = "/tmp/" + std::string(250, 'x') + ".txt";
  const std::string text = MessageWithName("Cannot open file \"", name, "\": File name too long");
  EXPECT_EQ(text.size(), kMessageWidth);
  EXPECT_EQ(text.rfind("Cannot open file \"/tmp/xxx", 0), 0u) << text;
  EXPECT_NE(text.find("...xxx"), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 28), "xxx.txt\": File name too long");
  EXPECT_EQ(MessageWithName("Saved ", "a.txt", " (3 lines)."), "Saved a.txt (3 lines).");
}
