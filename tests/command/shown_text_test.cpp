// Outside text in messages: every byte a terminal would act on or not show
// is written as an escape, the rest as it is.
#include "command/shown_text.h"

#include <gtest/gtest.h>

TEST(ShownTextTest, WhatATerminalWouldNotShowIsEscaped) {
  const struct {
    std::string text;
    const char* shown;
  } cases[] = {
      {"plain \xC3\xA9 \xE7\x8E\x8B", "plain \xC3\xA9 \xE7\x8E\x8B"},
      {std::string("a\0b", 3), "a\\x00b"},
      {"\x1b[2J\x7f", "\\x1B[2J\\x7F"},
      {"one\ntwo\r\tthree", "one\\ntwo\\r\\tthree"},
      {"\xFF\xC3(", "\\xFF\\xC3("},
      {"\xC2\x9B"
       "31m",
       "<U+009B>31m"},  // C1 control sequence introducer
      {"a\xE2\x80\xAE"
       "b",
       "a<U+202E>b"},  // right-to-left override
      {"a\xE2\x80\x8B"
       "b\xE2\x80\xA8",
       "a<U+200B>b<U+2028>"},
      {"\xEE\x80\x80", "<U+E000>"},  // private use
  };
  for (const auto& c : cases) EXPECT_EQ(ShownText(c.text), c.shown) << c.shown;
  EXPECT_EQ(ShownText("first\nsecond\x01", true), "first\nsecond\\x01");
}
