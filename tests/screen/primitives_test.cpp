// GetLegit, ReadIntField, BlankField, paging and the halt
// texts on the scripted console.
#include <gtest/gtest.h>

#include <optional>

#include "screen/fields.h"
#include "screen/paging.h"
#include "test_support.h"
#include "units/umalloc.h"
#include "units/user_io.h"

using script_key::Ext;

class PrimitivesTest : public ConsoleTest {};

TEST_F(PrimitivesTest, ReadKeyGivesEachKeyWholeOrdinaryOrExtended) {
  // An extended key whose code is also a letter ('H' is Up) stays an
  // extended key, and the key after it is read on its own.
  Keys(Ext(dos_key::kUp) + "H" + Ext(dos_key::kF1) + script_key::kCtrlQ + script_key::kEnter);
  const Key expected[] = {Key::Extended(dos_key::kUp), Key::Ordinary('H'),
                          Key::Extended(dos_key::kF1), Key::Ordinary(ctrl_key::kCtrlQ),
                          Key::Ordinary(ctrl_key::kEnter)};
  for (const Key& want : expected) {
    const Key got = console().ReadKey();
    EXPECT_EQ(got, want) << "code " << want.code;
  }
  EXPECT_EQ(console().KeysLeft(), 0u);
}

TEST_F(PrimitivesTest, GetLegitUpperCasesAndUsesQuestionSeparatorForYN) {
  Keys("xy");
  EXPECT_EQ(GetLegit("Start over again (y/n)", "yn"), 'Y');
  EXPECT_EQ(Row(1), "Start over again (y/n) ? Y");
  EXPECT_EQ(console().WhereY(), 2);
  EXPECT_EQ(console().WhereX(), 1);
}

TEST_F(PrimitivesTest, GetLegitIgnoresExtendedKeysAndDoesNotEchoCtrlQ) {
  Keys(Ext(72) + Ext(59) + "\x11");
  EXPECT_EQ(GetLegit("pick", "AB\x11"), '\x11');
  EXPECT_EQ(Row(1), "pick :");
  EXPECT_EQ(console().WhereY(), 2);
}

TEST_F(PrimitivesTest, GetLegitWithEmptyMessageWritesNothing) {
  Keys("b");
  console().GotoXY(10, 4);
  EXPECT_EQ(GetLegit("", "AB"), 'B');
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(console().WhereX(), 10);
}

TEST_F(PrimitivesTest, GetELegitReturnsLegalExtendedCode) {
  Keys(Ext(80) + Ext(72));
  EXPECT_EQ(GetELegit("", "", std::string(1, static_cast<char>(72))), 72);
}

TEST_F(PrimitivesTest, ReadIntFieldCases) {
  struct Case {
    std::string keys;
    int16_t value;
    std::string row;
  };
  const Case cases[] = {
      {"12\r", 12, "     12"},
      {"-3\r", -3, "     -3"},
      {" 7 ", 7, "     7"},
      {"32767\r", 32767, "     32767"},
      {"-32768\r", -32768, "     -32768"},
      {"40000 5\r", 5, "     5"},
      {"\r9\r5\r", 5, "     5"},
      {"1x\r22\r", 22, "     22"},
      // Arrows and function keys are ignored, with no echo, as in every
      // menu: they neither enter the text nor end the entry.
      {Ext(dos_key::kUp) + "4\r", 4, "     4"},
      {"1" + Ext(dos_key::kLeft) + Ext(dos_key::kF1) + "8\r", 18, "     18"},
      {Ext(dos_key::kDown) + " " + Ext(dos_key::kRight) + "9 ", 9, "     9"},
  };
  for (const auto& c : cases) {
    Keys(c.keys);
    console().GotoXY(6, 7);
    EXPECT_EQ(ReadIntField(""), c.value) << c.keys;
    EXPECT_EQ(Row(7), c.row) << c.keys;
    EXPECT_EQ(console().WhereX(), 6 + static_cast<int>(std::to_string(c.value).size()));
  }
}

TEST_F(PrimitivesTest, ArrowKeysLeaveNoEchoInTheField) {
  Keys("1" + Ext(dos_key::kUp) + Ext(dos_key::kF10));
  console().GotoXY(6, 7);
  ExpectExit([] { ReadIntField(""); });
  EXPECT_EQ(Row(7), "     1");
  EXPECT_EQ(console().WhereX(), 7);
}

TEST_F(PrimitivesTest, EscapeLeavesTheEntryThatAllowsIt) {
  // The entry with a prompt, left by Escape at the first key, after some
  // keys, and after a failed attempt: nothing of it stays.
  for (const std::string& keys :
       {std::string("\x1b"), std::string("12\x1b"), std::string("x\r\x1b")}) {
    Keys(keys);
    console().GotoXY(1, 23);
    EXPECT_EQ(ReadIntFieldOrEscape("A1B1: "), std::nullopt) << keys;
    EXPECT_EQ(Row(23), "") << keys;
    EXPECT_EQ(console().WhereX(), 1);
    EXPECT_EQ(console().WhereY(), 23);
  }
  Keys("-4\r");
  console().GotoXY(1, 23);
  EXPECT_EQ(ReadIntFieldOrEscape("u: "), -4);
  // ReadIntField itself takes Escape as a stray key: the attempt fails.
  Keys("\x1b\r7\r");
  console().GotoXY(6, 7);
  EXPECT_EQ(ReadIntField(""), 7);
}

TEST_F(PrimitivesTest, ReadIntFieldShowsFailedAttemptMessage) {
  Keys("40000 ");
  console().GotoXY(32, 7);
  ExpectExit([] { ReadIntField(""); });
  // The next attempt has blanked the text; the message stays until an entry is taken.
  EXPECT_EQ(Row(7), std::string(38, ' ') + "Illegal integer, try again.");
}

TEST_F(PrimitivesTest, BlankFieldLeavesCursorAtStart) {
  console().GotoXY(1, 7);
  console().Write(std::string(60, 'x'));
  BlankField(31, 6, 7);
  EXPECT_EQ(Row(7), std::string(31, 'x') + std::string(7, ' ') + std::string(22, 'x'));
  EXPECT_EQ(console().WhereX(), 32);
  EXPECT_EQ(console().WhereY(), 7);
}

TEST_F(PrimitivesTest, CountLinePausesAfter24AndWaitsForSpaceOnly) {
  Keys(std::string("q\x11") + " ");
  for (int i = 0; i < 23; ++i) CountLine();
  EXPECT_EQ(console().KeysRead(), 0u);
  CountLine();
  EXPECT_EQ(console().KeysRead(), 3u);
  EXPECT_EQ(PageLines(), 0);
  EXPECT_EQ(Row(1), "Type space to continue :");
}

TEST_F(PrimitivesTest, ReserveLinesPausesOnlyWhenBlockCrossesPage) {
  Keys(" ");
  PageLines() = 22;
  ReserveLines(1);
  EXPECT_EQ(console().KeysRead(), 0u);
  EXPECT_EQ(PageLines(), 22);
  PageLines() = 23;
  ReserveLines(1);
  EXPECT_EQ(console().KeysRead(), 1u);
  EXPECT_EQ(PageLines(), 0);
}

TEST_F(PrimitivesTest, PagedScreenCountsAndPausesInItsOwnLineEnd) {
  // Text written and ended on the paged screen is counted without any help
  // from the writer; a line is shown when it ends, and what was not ended
  // when the destination goes is shown then.
  Keys(" ");
  PageLines() = 0;
  {
    PagedDest screen;
    for (int i = 1; i <= 23; ++i) screen.WriteLn("line " + std::to_string(i));
    EXPECT_EQ(console().KeysRead(), 0u);
    screen.Write("line 24");
    EXPECT_EQ(Row(24), "") << "held until its end";
    screen.LineEnd();
    EXPECT_EQ(console().KeysRead(), 1u) << "the pause after the 24th line";
    EXPECT_EQ(Row(23), "line 24");
    EXPECT_EQ(Row(24), "Type space to continue :");
    screen.Write("unended");
  }
  EXPECT_EQ(Row(25), "unended");
  EXPECT_EQ(PageLines(), 0);
}

TEST_F(PrimitivesTest, KeepTogetherActsOnlyOnThePagedScreen) {
  // 23 lines counted and a block of two: the paged screen pauses before it,
  // any other destination ignores the request.
  Keys(" ");
  PageLines() = 23;
  StringDest text;
  text.KeepTogether(2);
  EXPECT_EQ(console().KeysRead(), 0u);
  PagedDest screen(text);
  screen.KeepTogether(2);
  EXPECT_EQ(console().KeysRead(), 1u);
  EXPECT_EQ(PageLines(), 0);
}

TEST_F(PrimitivesTest, HaltTextOfAnErrorAndItsExitStatus) {
  ProgramEnd e = ExpectExit([] { OutOfRam(); });
  EXPECT_EQ(e.error, ErrorCode::kOutOfMemory);
  EXPECT_EQ(e.code, 1);
  EXPECT_TRUE(e.keep_screen);
  EXPECT_EQ(Row(1), "");  // the error prints nothing where it is raised
  ShowHalt(Error(ErrorCode::kOutOfMemory, "Out of RAM"));
  EXPECT_EQ(Row(1), "Sorry!  Halting because Out of RAM");
}

TEST_F(PrimitivesTest, HaltTextStartsOnALineOfItsOwn) {
  // After an open line the message goes on the next row; at the start of a
  // row it stays there, with no empty line before it.
  console().Write("Computing data ..");
  ShowHalt(Error(ErrorCode::kDesignRefused, "problem is too large!"));
  EXPECT_EQ(Row(1), "Computing data ..");
  EXPECT_EQ(Row(2), "Sorry!  Halting because problem is too large!");
  EXPECT_EQ(console().WhereY(), 3);
}

TEST_F(PrimitivesTest, StructureTooBigShowsTheRequestThenTheAllocator) {
  const ProgramEnd e = ExpectExit([] {
    IntAr a;
    IntArAlloc(a, MaxIntAr + 1);
  });
  EXPECT_EQ(e.error, ErrorCode::kStructureTooBig);
  EXPECT_EQ(e.code, 1);
  EXPECT_EQ(Row(1), "");
  ShowHalt(Error(e.error, e.message, e.cause));
  EXPECT_EQ(Row(1), "Requested 1000000001 integers but max available is 1000000000");
  EXPECT_EQ(Row(2), "HALTING! -- Structure too big");
  EXPECT_EQ(Row(3), "IntArAlloc");
}
