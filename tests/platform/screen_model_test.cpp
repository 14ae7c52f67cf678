// The DOS screen model: immediate wrap, scrolling, line ends, cursor moves.
#include "platform/screen_model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins all 25 rows, each trimmed and ended by a newline, so a blank screen comes out as exactly
// 25 newlines.
std::string Text(const ScreenModel& s) {
  std::string t;
  for (int r = 1; r <= ScreenModel::kRows; ++r) t += s.RowTrimmed(r) + "\n";
  return t;
}

TEST(ScreenModelTest, WrapsAtOnceAfterColumn80) {
  ScreenModel s;
  s.Write(std::string(80, 'x'));
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.WhereY(), 2);
  s.Write("y");
  EXPECT_EQ(s.RowTrimmed(2), "y");
}

TEST(ScreenModelTest, FullRowFollowedByLineEndLeavesAnEmptyRow) {
  // A DOS console wraps at once, so the line end after a full row moves one
  // row further: the row between stays empty.
  ScreenModel s;
  s.Write(std::string(80, 'x'));
  s.LineEnd();
  s.Write("next");
  EXPECT_EQ(s.RowTrimmed(1), std::string(80, 'x'));
  EXPECT_EQ(s.RowTrimmed(2), "");
  EXPECT_EQ(s.RowTrimmed(3), "next");
}

TEST(ScreenModelTest, LineEndBelowRow25ScrollsRowsUp) {
  ScreenModel s;
  for (int r = 1; r <= 25; ++r) {
    s.Write("row " + std::to_string(r));
    // Row 25 gets no line end here, so the one scroll counted below comes from the single LineEnd
    // after the loop.
    if (r < 25) s.LineEnd();
  }
  // Set only after the rows are written, so colour 2 in the bottom row can come only from the
  // scroll.
  s.SetColor(2);
  s.LineEnd();
  EXPECT_EQ(s.Scrolls(), 1u);
  EXPECT_EQ(s.RowTrimmed(1), "row 2");
  EXPECT_EQ(s.RowTrimmed(24), "row 25");
  EXPECT_EQ(s.RowTrimmed(25), "");
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.WhereY(), 25);
  // The new bottom row is blank in the colour in force.
  EXPECT_EQ(s.At(1, 25).color, 2);
}

TEST(ScreenModelTest, WritingPastTheLastCellScrolls) {
  ScreenModel s;
  s.GotoXY(80, 25);
  // The 'a' fills column 80 of row 25 and the wrap scrolls it up to row 24 at once; 'b' then lands
  // in column 1 of the new bottom row.
  s.Write("ab");
  EXPECT_EQ(s.Scrolls(), 1u);
  EXPECT_EQ(s.Row(24).back(), 'a');
  EXPECT_EQ(s.RowTrimmed(25), "b");
  EXPECT_EQ(s.WhereX(), 2);
  EXPECT_EQ(s.WhereY(), 25);
}

TEST(ScreenModelTest, LineEndNeverErases) {
  ScreenModel s;
  s.Write("first line");
  s.LineEnd();
  s.Write("second line");
  s.GotoXY(1, 1);
  s.LineEnd();  // over the top of existing text
  // CR LF inside written text acts as a line end too: the cursor goes from row 2 to row 3 and the
  // text stays.
  s.Write("\r\n");
  EXPECT_EQ(s.RowTrimmed(1), "first line");
  EXPECT_EQ(s.RowTrimmed(2), "second line");
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.WhereY(), 3);
}

TEST(ScreenModelTest, GotoOutsideTheScreenIsIgnored) {
  ScreenModel s;
  s.GotoXY(10, 5);
  // The first four each lie one step past a single edge, with the other coordinate valid.
  const int bad[][2] = {{0, 5}, {81, 5}, {10, 0}, {10, 26}, {-1, -1}, {1000, 1000}};
  for (const auto& p : bad) {
    s.GotoXY(p[0], p[1]);
    EXPECT_EQ(s.WhereX(), 10) << p[0] << "," << p[1];
    EXPECT_EQ(s.WhereY(), 5) << p[0] << "," << p[1];
  }
  EXPECT_EQ(s.OutOfRangeMoves(), 6u);
  s.GotoXY(80, 25);
  EXPECT_EQ(s.WhereX(), 80);
  EXPECT_EQ(s.WhereY(), 25);
}

TEST(ScreenModelTest, ClearBlanksAndHomes) {
  ScreenModel s;
  s.SetColor(14);
  s.GotoXY(40, 12);
  s.Write("text");
  s.Clear();
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.WhereY(), 1);
  EXPECT_EQ(Text(s), std::string(25, '\n'));
  EXPECT_EQ(s.At(40, 12).color, 14);
}

TEST(ScreenModelTest, BackspaceStopsAtColumnOneAndColoursStick) {
  ScreenModel s;
  // From column 3 the first two backspaces reach column 1 and the third does nothing; 'c' then
  // replaces 'a', while 'b' stays because backspace only moves.
  s.Write("ab\b\b\bc");
  EXPECT_EQ(s.RowTrimmed(1), "cb");
  s.SetColor(11);
  s.Write("d");
  EXPECT_EQ(s.At(2, 1).color, 11);
  // The 'c' was written before any SetColor, so it has the starting colour, 15.
  EXPECT_EQ(s.At(1, 1).color, 15);
}

}  // namespace
