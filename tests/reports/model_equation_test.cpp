// The model equation in both forms, the line-pair splitter and the small
// text helpers.
#include "reports/model_equation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "screen/paging.h"
#include "settings/run_settings.h"

class ModelEquationTest : public ConsoleTest {};

TEST_F(ModelEquationTest, SpacesAndLatexNames) {
  EXPECT_EQ(Spaces(0), "");
  EXPECT_EQ(Spaces(3), "   ");
  EXPECT_EQ(Spaces(-4), "");
  EXPECT_EQ(Spaces(255).size(), 255u);
  EXPECT_EQ(Spaces(1000).size(), 255u);
  const std::pair<const char*, const char*> names[] = {
      {"A", "\\A"}, {"S(AB)", "\\SAB"}, {"Y", "\\Y"}, {"ABS(CD)", "\\ABSCD"}, {"S", "\\S"}};
  for (const auto& [name, latex] : names) EXPECT_EQ(LatexName(name), latex);
}

TEST_F(ModelEquationTest, PlainAndLatexWorkedExample) {
  BuildReportDesign(1, 1, 3, {2, 2});
  StringDest plain;
  WriteModelPlain(TheExercise(), plain, true);
  EXPECT_EQ(plain.Text(),
            "Model:\n"
            "  Y    =     u + A  + B  + AB   + S(B)   + AS(B)   \n"
            "   ijk            i    j     ij       jk        ijk\n");
  StringDest latex;
  WriteModelLatex(TheExercise(), latex, true);
  EXPECT_EQ(latex.Text(),
            "Model:\n"
            "$ \\Y{ijk} = \\mu + \\A{i} + \\B{j} + \\AB{ij} + \\SB{jk} + \\ASB{ijk} $\n");
}

TEST_F(ModelEquationTest, LongModelSplitsIntoIndentedPieces) {
  BuildReportDesign(2, 2, 2, {2, 2, 2, 2});
  StringDest plain;
  WriteModelPlain(TheExercise(), plain, false);
  EXPECT_EQ(plain.Text(),
            "Model:\n"
            "  Y      =     u + A  + B  + AB   + C  + AC   + BC   + ABC    + D  + AD   + \n"
            "   ijklm            i    j     ij    k     ik     jk      ijk    l     il   \n"
            "\n"
            "              BD   + ABD    + CD   + ACD    + BCD    + ABCD     + S(CD)    + \n"
            "                jl      ijl     kl      ikl      jkl       ijkl        klm   \n"
            "\n"
            "              AS(CD)     + BS(CD)     + ABS(CD)     \n"
            "                    iklm         jklm          ijklm\n");
  StringDest latex;
  WriteModelLatex(TheExercise(), latex, false);
  EXPECT_EQ(latex.Text(),
            "Model:\n"
            "$ \\Y{ijklm} = \\mu + \\A{i} + \\B{j} + \\AB{ij} + \\C{k} + \\AC{ik} + \\BC{jk} + "
            "\\ABC{ijk} + \\D{l} + \\AD{il} + \\BD{jl} + \\ABD{ijl} + \\CD{kl} + \\ACD{ikl} + "
            "\\BCD{jkl} + \\ABCD{ijkl} + \\SCD{klm} + \\ASCD{iklm} + \\BSCD{jklm} + "
            "\\ABSCD{ijklm} $\n");
}

TEST_F(ModelEquationTest, GrandMeanWidthMovesTheGapInBothLines) {
  BuildReportDesign(1, 0, 2, {2});
  struct Case {
    int width;
    std::string names, subs;
  };
  const Case cases[] = {
      {3, "  Y   =  u + A  + S  + AS  ", "   ij         i    j     ij"},
      {1, "  Y   =u + A  + S  + AS  ", "   ij       i    j     ij"},
      // Widths below 1 leave no gap; nothing is lost and the lines agree.
      {-7, "  Y   =u + A  + S  + AS  ", "   ij       i    j     ij"},
  };
  for (const auto& c : cases) {
    Model.TermWidth[1] = static_cast<int16_t>(c.width);
    StringDest dest;
    WriteModelPlain(TheExercise(), dest, false);
    EXPECT_EQ(dest.Text(), "Model:\n" + c.names + "\n" + c.subs + "\n") << c.width;
  }
  // A huge width is clamped to a gap of 255 columns, which the splitter
  // breaks like any blank run: every line fits in 79 columns, the two lines
  // of each piece agree, and the last term is still there.
  Model.TermWidth[1] = 1000;
  StringDest dest;
  WriteModelPlain(TheExercise(), dest, false);
  const std::string text = dest.Text();
  std::istringstream lines(text);
  std::string line;
  size_t blanks = 0;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), 79u);
    blanks += static_cast<size_t>(std::count(line.begin(), line.end(), ' '));
  }
  EXPECT_EQ(text.substr(0, 15), "Model:\n  Y   = ");
  EXPECT_NE(text.find("+ AS  \n"), std::string::npos) << text;
  EXPECT_GT(blanks, 2u * 255u);
}

TEST_F(ModelEquationTest, SplitterBreaksAtTheLastCommonBlank) {
  BuildReportDesign(1, 0, 2, {2});  // TermWidth[0] = 6: continuation indent 11
  const std::string indent(11, ' ');
  // 79 columns stay whole; 80 break at the last column where both are blank.
  const std::string a79 = std::string(70, 'x') + " " + std::string(8, 'y');
  const std::string b79 = std::string(70, ' ') + " " + std::string(8, ' ');
  LinePieces one = SplitLinePair(TheExercise(), a79, b79);
  ASSERT_EQ(one.count, 1);
  EXPECT_EQ(one.names[0], a79);

  const std::string a80 = a79 + "z";
  const std::string b80 = b79 + " ";
  LinePieces two = SplitLinePair(TheExercise(), a80, b80);
  ASSERT_EQ(two.count, 2);
  EXPECT_EQ(two.names[0], std::string(70, 'x') + " ");
  EXPECT_EQ(two.subs[0], std::string(71, ' '));
  EXPECT_EQ(two.names[1], indent + std::string(8, 'y') + "z");
  EXPECT_EQ(two.subs[1], indent + std::string(9, ' '));

  // A column blank in only one line is no break; with no common blank at or
  // before column 79 the break falls at 79.
  const std::string a = std::string(100, 'n');
  const std::string b = std::string(100, ' ');
  LinePieces forced = SplitLinePair(TheExercise(), a, b);
  ASSERT_EQ(forced.count, 2);
  EXPECT_EQ(forced.names[0], std::string(79, 'n'));
  EXPECT_EQ(forced.names[1], indent + std::string(21, 'n'));
  EXPECT_EQ(forced.subs[1], std::string(32, ' '));

  // Lines of unequal length are padded to agree; empty lines give one
  // empty piece.
  LinePieces padded = SplitLinePair(TheExercise(), "ab", "");
  ASSERT_EQ(padded.count, 1);
  EXPECT_EQ(padded.subs[0], "  ");
  LinePieces empty = SplitLinePair(TheExercise(), "", "");
  ASSERT_EQ(empty.count, 1);
  EXPECT_EQ(empty.names[0], "");
}

TEST_F(ModelEquationTest, SplitterEndsWhateverTheIndent) {
  // An indent as wide as the line would leave a piece of blanks only; every
  // piece still takes some of the text, so the split ends.
  BuildReportDesign(1, 0, 2, {2});
  Model.TermWidth[0] = 200;
  const std::string a(300, 'q');
  const std::string b(300, ' ');
  LinePieces pieces = SplitLinePair(TheExercise(), a, b);
  size_t taken = 0;
  for (int k = 0; k < pieces.count; ++k) {
    const std::string& piece = pieces.names[static_cast<size_t>(k)];
    EXPECT_EQ(piece.size(), pieces.subs[static_cast<size_t>(k)].size());
    taken += static_cast<size_t>(std::count(piece.begin(), piece.end(), 'q'));
  }
  EXPECT_EQ(taken, 300u);
  EXPECT_GT(pieces.count, 1);
}

TEST_F(ModelEquationTest, PagedModelKeepsItsPiecesTogether) {
  BuildReportDesign(1, 1, 3, {2, 2});
  // 22 lines counted: the 3 model lines would cross the pause, so it comes
  // first.
  Keys(" ");
  PageLines() = 22;
  WriteOnPagedScreen(Bound(WriteModelPlain));
  EXPECT_EQ(Row(1), "Type space to continue :");
  EXPECT_EQ(Row(2), "Model:");
  EXPECT_EQ(PageLines(), 3);
  // With 20 lines counted they fit, and no key is needed.
  Keys("");
  PageLines() = 20;
  WriteOnPagedScreen(Bound(WriteModelPlain));
  EXPECT_EQ(Row(1), "Model:");
  EXPECT_EQ(PageLines(), 23);
}
