// The follow-up report of the worked example of the effect sizes (A within
// of 3 levels, B between of 2, 4 subjects): the values by hand in their
// columns, each family under its error term, the pooled error of B at a
// level of A, the LaTeX tables, and the rows of a design without error df.
#include "reports/followup_report.h"

#include <gtest/gtest.h>

#include <string>

#include "data/effects_fixture.h"
#include "platform/text_dest.h"

namespace {

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

class FollowupReportTest : public ConsoleTest {};

TEST_F(FollowupReportTest, PlainReportOfTheWorkedExample) {
  BuildEffectsExample();
  StringDest dest;
  WriteFollowupPlain(TheExercise(), dest, false);
  const std::string& text = dest.Text();
  EXPECT_EQ(text.rfind("FOLLOW-UP TESTS:\n", 0), 0u);
  // A1 - A2 = 56 - 48 on AS(B): SE sqrt(2 (82 / 12) / 8) = 1.307, t = 6.121.
  const char* const in_order[] = {
      "Pairwise comparisons of A (error AS(B))\n"
      "Contrast  Estimate       SE      df        t       p  p Tukey   p Holm  p Bonf.\n"
      "A1 - A2      8.000    1.307      12    6.121",
      "Pairwise comparisons of B (error S(B))\n",
      "B1 - B2      6.000    1.871       6    3.207",
      "Simple effects of A at each level of B (error AS(B))\nAt B1: F(2, 12) = 28.683, p < "
      "0.0001\n",
      "A1 - A3     13.000    1.848      12    7.033",
      "At B2: F(2, 12) = ",
      "Simple effects of B at each level of A (error pooled from S(B) and AS(B))\n"
      "At A1: F(1, 13.49) = 17.308, p = 0.0010\n",
      "B1 - B2     10.000    2.404   13.49    4.160",
      "At A3: F(1, 13.49) = ",
  };
  size_t at = 0;
  for (const char* piece : in_order) {
    const size_t found = text.find(piece, at);
    ASSERT_NE(found, std::string::npos) << piece << "\nin\n" << text;
    at = found;
  }
  // A column head per family: A, B, A at B1 and B2, B at A1..A3.
  EXPECT_EQ(Count(text, "Contrast  Estimate"), 2u + 2u + 3u);
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find('\n', start);
    EXPECT_LE(end - start, 79u) << text.substr(start, end - start);
    start = end + 1;
  }
}

TEST_F(FollowupReportTest, LatexTablePerFamily) {
  BuildEffectsExample();
  StringDest dest;
  WriteFollowupLatex(TheExercise(), dest, false);
  const std::string& text = dest.Text();
  // A, B, A at B1 and B2, B at A1..A3.
  EXPECT_EQ(Count(text, "\\begin{tabular}{lrrrrrrrr}"), 7u);
  EXPECT_EQ(Count(text, "\\begin{tabular}"), Count(text, "\\end{tabular}"));
  EXPECT_NE(text.find("At A1: $F(1, 13.49) = 17.308$, $p = 0.0010$."), std::string::npos);
  EXPECT_NE(text.find("A1 - A2 & $8.000$ & 1.307 & 12 & $6.121$ & "), std::string::npos);
}

TEST_F(FollowupReportTest, NoTestWithoutErrorDf) {
  BuildReportDesign(1, 1, 1, {3, 2});
  SetParameters({50, 6, -2, 3, 2, -1});
  StringDest dest;
  WriteFollowupPlain(TheExercise(), dest, false);
  const std::string& text = dest.Text();
  EXPECT_NE(text.find("A1 - A2      8.000   no test: the error term has no df\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("At B1: no test: the error term has no df\n"), std::string::npos) << text;
  EXPECT_EQ(text.find(" p = "), std::string::npos);
}

// A design's names stand for the letters in the report: the factor in the
// titles, its levels in the contrasts and at the levels of the other; the
// contrast column widens to a label of up to 11 characters.
TEST_F(FollowupReportTest, NamesOfFactorsAndLevels) {
  BuildEffectsExample();
  TheExercise().names.factors = {{"Cue", {"valid", "neutral", "invalid"}, "Cue", {}},
                                  {"Age", {"young", "old"}, "Age", {}}};
  StringDest dest;
  WriteFollowupPlain(TheExercise(), dest, false);
  TheExercise().names = DesignNames{};
  const std::string& text = dest.Text();
  EXPECT_NE(text.find("Pairwise comparisons of Cue (error AS(B))\n"), std::string::npos) << text;
  // A contrast wider than its column stands on a line of its own.
  EXPECT_NE(text.find("\nvalid - neutral\n             8.000    1.307"), std::string::npos) << text;
  EXPECT_NE(text.find("\nyoung - old    10.000    2.404   13.49"), std::string::npos) << text;
  EXPECT_NE(text.find("Simple effects of Age at each level of Cue (error pooled from S(B) and "
                      "AS(B))\nAt valid: F(1, 13.49) = 17.308"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("A1"), std::string::npos);
}

// The exercise keeps its follow-up rows for its documents, but forms them
// anew for a new data set and for other decimals.
TEST_F(FollowupReportTest, KeptRowsFollowTheDataSetAndTheDecimals) {
  BuildEffectsExample();
  EXPECT_DOUBLE_EQ(TheExercise().Followup()[0].estimate, 8.0);
  const double divisor = TheExercise().out.ValueDivisor;
  TheExercise().out.ValueDivisor = 10 * divisor;
  EXPECT_DOUBLE_EQ(TheExercise().Followup()[0].estimate, 0.8);
  TheExercise().out.ValueDivisor = divisor;
  BuildReportDesign(1, 1, 4, {3, 2});
  SetParameters({50, 3, -2, 3, 2, -1, 3, -2, 1, -4, 0, 2, 2, -1, 0, 3, -3, 1, 1, 2, -2, 0, 0, 1});
  EXPECT_DOUBLE_EQ(TheExercise().Followup()[0].estimate, 5.0);  // A1 - A2: 3 - (-2)
}
