// The ANOVA table in both forms: the worked example, CORRECTED, decimal
// places, terms without df and error terms without variation.
#include "reports/anova_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "settings/run_settings.h"

// Adds nothing to ConsoleTest; a name of its own groups these tests. Apart from the last one,
// which reads the numbers back, they compare whole reports or whole rows, so one blank more in a
// column makes them fail.
class AnovaTableTest : public ConsoleTest {};

// F is a row's MS over the MS of the row named under ET: 72.0 / 2.0 = 36.00 for A, 32.0 / 10.0 =
// 3.20 for B. The subject rows are error terms themselves and end after MS. The six rows above
// TOTAL add up to its 8 df and 20136.0.
TEST_F(AnovaTableTest, PlainSmallExample) {
  BuildSmallExample();
  StringDest dest;
  WriteAnovaPlain(TheExercise(), dest, true);
  EXPECT_EQ(dest.Text(),
            "ANOVA Table:\n"
            "Source        df       SS         MS        F     ET\n"
            "u              1    20000.0    20000.0 2000.00**  S(B)\n"
            "A              1       72.0       72.0   36.00*   AS(B)\n"
            "B              1       32.0       32.0    3.20    S(B)\n"
            "AB             1        8.0        8.0    4.00    AS(B)\n"
            "S(B)           2       20.0       10.0\n"
            "AS(B)          2        4.0        2.0\n"
            "TOTAL          8    20136.0\n");
}

// The same numbers as in the plain form, but F has three decimals instead of two. The mark is
// padded with blanks so that the ampersands line up, and rows without F still write their empty
// cells, which gives every row six.
TEST_F(AnovaTableTest, LatexSmallExample) {
  BuildSmallExample();
  StringDest dest;
  WriteAnovaLatex(TheExercise(), dest, true);
  EXPECT_EQ(dest.Text(),
            "ANOVA TABLE:\n"
            "\\startanovatable\n"
            "$\\mu$        &   1 &    20000.0 &    20000.0 &  2000.000**   &  S(B) \\\\\n"
            "A            &   1 &       72.0 &       72.0 &    36.000*    &  AS(B) \\\\\n"
            "B            &   1 &       32.0 &       32.0 &     3.200     &  S(B) \\\\\n"
            "AB           &   1 &        8.0 &        8.0 &     4.000     &  AS(B) \\\\\n"
            "S(B)         &   2 &       20.0 &       10.0 & & \\\\\n"
            "AS(B)        &   2 &        4.0 &        2.0 & & \\\\\n"
            "\\hline\n"
            "Total        &   8 &    20136.0 & & &  \\\\\n"
            "\\stopanovatable\n");
}

// The u row goes and takes its share out of TOTAL: 8 - 1 = 7 df and 20136.0 - 20000.0 = 136.0. The
// other F values stay, because their error terms are still in the table. The setting is written
// ::Run since testing::Test has a member Run that would hide the global.
TEST_F(AnovaTableTest, CorrectedLeavesOutTheGrandMean) {
  BuildSmallExample();
  ::Run.Corrected = true;
  StringDest plain;
  WriteAnovaPlain(TheExercise(), plain, false);
  EXPECT_EQ(plain.Text(),
            "ANOVA Table:\n"
            "Source        df       SS         MS        F     ET\n"
            "A              1       72.0       72.0   36.00*   AS(B)\n"
            "B              1       32.0       32.0    3.20    S(B)\n"
            "AB             1        8.0        8.0    4.00    AS(B)\n"
            "S(B)           2       20.0       10.0\n"
            "AS(B)          2        4.0        2.0\n"
            "TOTAL          7      136.0\n");
  StringDest latex;
  WriteAnovaLatex(TheExercise(), latex, false);
  EXPECT_EQ(latex.Text(),
            "ANOVA TABLE:\n"
            "\\startanovatable\n"
            "A            &   1 &       72.0 &       72.0 &    36.000*    &  AS(B) \\\\\n"
            "B            &   1 &       32.0 &       32.0 &     3.200     &  S(B) \\\\\n"
            "AB           &   1 &        8.0 &        8.0 &     4.000     &  AS(B) \\\\\n"
            "S(B)         &   2 &       20.0 &       10.0 & & \\\\\n"
            "AS(B)        &   2 &        4.0 &        2.0 & & \\\\\n"
            "\\hline\n"
            "Total        &   7 &      136.0 & & &  \\\\\n"
            "\\stopanovatable\n");
}

// With P places the sums of squares are divided by 10 to the power 2P and shown with 2P + 1
// decimals, so 20000 becomes 200.000 at P = 1. F stays at 2000.00 because the divisor cancels out
// of the ratio.
TEST_F(AnovaTableTest, DecimalPlacesSetDecimalsAndWidth) {
  BuildSmallExample();
  struct Case {
    int16_t p;
    // The u row has every column filled, so one row per form is enough to show both the width and
    // the decimals.
    std::string plain_u_row, latex_u_row;
  };
  const Case cases[] = {
      // P = 1: 3 decimals, sums of squares divided by 100.
      {1, "u              1    200.000    200.000 2000.00**  S(B)",
       "$\\mu$        &   1 &    200.000 &    200.000 &  2000.000**   &  S(B) \\\\"},
      // P = 3: still 11 columns, 7 decimals.
      {3, "u              1  0.0200000  0.0200000 2000.00**  S(B)",
       "$\\mu$        &   1 &  0.0200000 &  0.0200000 &  2000.000**   &  S(B) \\\\"},
      // P = 4: 9 decimals; the plain form widens to 12, LaTeX stays at 11
      // (the number fills it, right after the &).
      {4, "u              1 0.000200000 0.000200000 2000.00**  S(B)",
       "$\\mu$        &   1 &0.000200000 &0.000200000 &  2000.000**   &  S(B) \\\\"},
      // A negative count is treated as 0.
      {-3, "u              1    20000.0    20000.0 2000.00**  S(B)",
       "$\\mu$        &   1 &    20000.0 &    20000.0 &  2000.000**   &  S(B) \\\\"},
  };
  for (const auto& c : cases) {
    // A negative count goes in as 0 here and then raw into Out, so that the writers themselves
    // meet the -3. For the other cases the next line repeats the same number.
    SetDecimalPlaces(c.p < 0 ? 0 : c.p);
    Out.DecimalPlaces = c.p;
    StringDest plain, latex;
    WriteAnovaPlain(TheExercise(), plain, false);
    WriteAnovaLatex(TheExercise(), latex, false);
    const std::string p = plain.Text(), l = latex.Text();
    // The line ends on both sides pin the whole row: a wider column or a trailing blank would not
    // match.
    EXPECT_NE(p.find("\n" + c.plain_u_row + "\n"), std::string::npos) << c.p << "\n" << p;
    EXPECT_NE(l.find("\n" + c.latex_u_row + "\n"), std::string::npos) << c.p << "\n" << l;
  }
  // P = 4 in the plain form: every column 12 wide, 9 decimals.
  SetDecimalPlaces(4);
  // The loop's last case left -3 in Out.DecimalPlaces, so the places had to be set afresh before
  // this table.
  StringDest plain;
  WriteAnovaPlain(TheExercise(), plain, false);
  EXPECT_EQ(plain.Text(),
            "ANOVA Table:\n"
            "Source        df       SS         MS        F     ET\n"
            "u              1 0.000200000 0.000200000 2000.00**  S(B)\n"
            "A              1 0.000000720 0.000000720   36.00*   AS(B)\n"
            "B              1 0.000000320 0.000000320    3.20    S(B)\n"
            "AB             1 0.000000080 0.000000080    4.00    AS(B)\n"
            "S(B)           2 0.000000200 0.000000100\n"
            "AS(B)          2 0.000000040 0.000000020\n"
            "TOTAL          8 0.000201360\n");
}

TEST_F(AnovaTableTest, TermsWithoutDfShowABlankMeanSquare) {
  // One subject per group: the subject terms have no df; their error terms
  // have no variation, so every F is 999.999 with probability 1.
  BuildReportDesign(1, 1, 1, {2, 2});
  // Each sum of squares is the 4 scores times the squared parameter: 4 x 100 = 400, 4 x 1 = 4, 4 x
  // 4 = 16 and 0 for AB.
  SetParameters({10, 1, 2, 0});
  StringDest plain;
  WriteAnovaPlain(TheExercise(), plain, false);
  // At two decimals 999.999 rounds to 1000.00, while LaTeX shows it in full. AB gets it too,
  // though its own sum of squares is 0. The subject rows end in the blanks of the unused MS
  // column, so those trailing blanks count.
  EXPECT_EQ(plain.Text(),
            "ANOVA Table:\n"
            "Source        df       SS         MS        F     ET\n"
            "u              1      400.0      400.0 1000.00    S(B)\n"
            "A              1        4.0        4.0 1000.00    AS(B)\n"
            "B              1       16.0       16.0 1000.00    S(B)\n"
            "AB             1        0.0        0.0 1000.00    AS(B)\n"
            "S(B)           0        0.0           \n"
            "AS(B)          0        0.0           \n"
            "TOTAL          4      420.0\n");
  StringDest latex;
  WriteAnovaLatex(TheExercise(), latex, false);
  EXPECT_EQ(latex.Text(),
            "ANOVA TABLE:\n"
            "\\startanovatable\n"
            "$\\mu$        &   1 &      400.0 &      400.0 &   999.999     &  S(B) \\\\\n"
            "A            &   1 &        4.0 &        4.0 &   999.999     &  AS(B) \\\\\n"
            "B            &   1 &       16.0 &       16.0 &   999.999     &  S(B) \\\\\n"
            "AB           &   1 &        0.0 &        0.0 &   999.999     &  AS(B) \\\\\n"
            "S(B)         &   0 &        0.0 &            & & \\\\\n"
            "AS(B)        &   0 &        0.0 &            & & \\\\\n"
            "\\hline\n"
            "Total        &   4 &      420.0 & & &  \\\\\n"
            "\\stopanovatable\n");
}

// Here AS(B) does have 2 df, but its parameters are all 0 and so is its sum of squares. F is the
// same 999.999 as without df, yet now it carries the ** mark. A's 72.0 is 8 scores x 3 squared.
TEST_F(AnovaTableTest, ErrorTermWithoutVariationIsHighlySignificant) {
  BuildReportDesign(1, 1, 2, {2, 2});
  SetParameters({50, 3, -2, 1, 0, 0, 0, 0});
  StringDest plain, latex;
  WriteAnovaPlain(TheExercise(), plain, false);
  WriteAnovaLatex(TheExercise(), latex, false);
  EXPECT_NE(plain.Text().find("\nA              1       72.0       72.0 1000.00**  AS(B)\n"),
            std::string::npos)
      << plain.Text();
  EXPECT_NE(latex.Text().find(
                "\nA            &   1 &       72.0 &       72.0 &   999.999**   &  AS(B) \\\\\n"),
            std::string::npos)
      << latex.Text();
}

// The design has 18 scores, hence 18 df, or 17 when corrected. The two totals differ by the grand
// mean's share, 65134 - 334 = 64800.
TEST_F(AnovaTableTest, RowsAddUpToTheTotal) {
  BuildWorkedExampleOne();
  for (bool corrected : {false, true}) {
    ::Run.Corrected = corrected;
    StringDest dest;
    WriteAnovaPlain(TheExercise(), dest, false);
    std::istringstream lines(dest.Text());
    std::string line;
    long df_sum = 0;
    double ss_sum = 0;
    // These two reads skip the title and the column heads, which hold no numbers to add.
    std::getline(lines, line);
    std::getline(lines, line);
    while (std::getline(lines, line)) {
      std::istringstream words(line);
      std::string name;
      long df;
      double ss;
      // Term names contain no blanks, so the first three words are name, df and SS; the rest of
      // the row is ignored.
      words >> name >> df >> ss;
      // TOTAL is the last row, so by now the sums hold all the others.
      if (name == "TOTAL") {
        EXPECT_EQ(df, df_sum);
        EXPECT_DOUBLE_EQ(ss, ss_sum);
        EXPECT_EQ(df, corrected ? 17 : 18);
        EXPECT_DOUBLE_EQ(ss, corrected ? 334.0 : 65134.0);
      } else {
        df_sum += df;
        ss_sum += ss;
      }
    }
  }
}
