// Rosters: ids from the first field of each line, the lines skipped, and the
// errors that name the line.
#include "command/roster.h"

#include <gtest/gtest.h>

TEST(RosterTest, IdsAreTheFirstFieldOfEachStudentLine) {
  const std::string text =
      "\xEF\xBB\xBF# id, name\r\n"
      "s101,Anna Berg,anna@example.org\r\n"
      "\r\n"
      "  s102\tBo Chen\r\n"
      "   # a comment after blanks\n"
      "m\xC3\xBCller.j\n"
      "last";
  std::vector<std::string> ids;
  std::string error;
  ASSERT_TRUE(ParseRoster(text, "class.csv", ids, error)) << error;
  EXPECT_EQ(ids, (std::vector<std::string>{"s101", "s102", "m\xC3\xBCller.j", "last"}));
}

TEST(RosterTest, BadLinesAreNamed) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"a\nb\nA,again\n",
       "r.csv:3: the id \"A\" is already on line 1 (ids must differ, also in "
       "more than case)"},
      {"ok\n../up,x\n", "r.csv:2: an id cannot begin with '.'"},
      {"ok\nAnn Berg,x\n",
       "r.csv:2: the id \"Ann Berg\" holds a blank (ids are letters, digits, '-', '_', '.', '+' "
       "and '@')"},
      {"a/b\n",
       "r.csv:1: the id \"a/b\" holds '/' (ids are letters, digits, '-', '_', '.', '+' "
       "and '@')"},
      {",name only\n", "r.csv:1: the id is empty"},
      {"-rf\n", "r.csv:1: an id cannot begin with '-'"},
      {"# nobody\n\n", "r.csv: the roster names no student"},
      {"\"quoted\",x\n",
       "r.csv:1: the id \"\"quoted\"\" holds '\"' (ids are letters, digits, "
       "'-', '_', '.', '+' and '@')"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> ids;
    std::string error;
    EXPECT_FALSE(ParseRoster(c.text, "r.csv", ids, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(IdRefusal(std::string(65, 'a')), "the id is longer than 64 characters");
  EXPECT_EQ(IdRefusal(std::string(64, 'a')), "");
}

TEST(RosterTest, NumberedIdsHaveAtLeastThreeDigits) {
  EXPECT_EQ(NumberedIds(3), (std::vector<std::string>{"001", "002", "003"}));
  const auto many = NumberedIds(1200);
  EXPECT_EQ(many.front(), "0001");
  EXPECT_EQ(many.back(), "1200");
}
