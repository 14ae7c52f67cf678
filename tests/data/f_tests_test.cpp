// Error terms, F ratios, significance marks and the F test piece.
#include "data/f_tests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "reports/report_fixture.h"

// Checks the F test from choosing an error term, through the ratio and its p, to the printed
// piece. Each test first builds a design into the shared Model, which ErrorTerm, ComputeFTest and
// WriteFTest then read by term number, so the design has to come before the calls.
// SignificanceMark is checked on bare p values without a design. The later tests cover the ratios
// that cannot be formed normally or are zero, both as numbers and as text.
class FTestsTest : public ConsoleTest {};

TEST_F(FTestsTest, ErrorTermIsTheSubjectTermOfTheSameWithinFactors) {
  struct Case {
    int16_t w, b;
    std::vector<int16_t> levels;
    std::vector<std::string> error_names;  // for fixed terms 1..2^F
  };
  // Within factors come first in the term order, so the expected names repeat every 2^w terms:
  // with w = 2 and b = 1, term 5 (C) has no within factor and returns to S(C), as term 1 does.
  const Case cases[] = {
      {1, 1, {2, 2}, {"S(B)", "AS(B)", "S(B)", "AS(B)"}},
      {2, 1, {2, 3, 2}, {"S(C)", "AS(C)", "BS(C)", "ABS(C)", "S(C)", "AS(C)", "BS(C)", "ABS(C)"}},
      {0, 2, {2, 3}, {"S(AB)", "S(AB)", "S(AB)", "S(AB)"}},
      {2, 0, {2, 2}, {"S", "AS", "BS", "ABS"}},
      {0, 0, {}, {"S"}},
  };
  for (const auto& c : cases) {
    BuildReportDesign(c.w, c.b, 2, c.levels);
    // Stops here on a count mismatch, since the loop below indexes error_names up to
    // NumFixedTerms.
    ASSERT_EQ(Model.NumFixedTerms, static_cast<int>(c.error_names.size()));
    for (int t = 1; t <= Model.NumFixedTerms; ++t) {
      const int e = ErrorTerm(Model, t);
      EXPECT_GT(e, Model.NumFixedTerms);
      EXPECT_LE(e, Model.NumTerms);
      EXPECT_EQ(Model.TermName[static_cast<size_t>(e)], c.error_names[static_cast<size_t>(t - 1)])
          << "W=" << c.w << " B=" << c.b << " term " << t;
    }
  }
}

TEST_F(FTestsTest, MarksFollowTheThresholds) {
  struct Case {
    double p;
    const char* mark;
  };
  // A mark is three characters wide even when blank, which keeps the error term names aligned. NaN
  // gets no mark.
  const Case cases[] = {
      {1.0, "   "},    {0.5, "   "},    {0.0501, "   "}, {0.0499, "*  "},       {0.0101, "*  "},
      {0.0099, "** "}, {1e-300, "** "}, {0.0, "** "},    {std::nan(""), "   "},
  };
  for (const auto& c : cases) EXPECT_EQ(SignificanceMark(c.p), c.mark) << c.p;
}

TEST_F(FTestsTest, MarksCompareInExtendedPrecision) {
  if (std::numeric_limits<long double>::digits <= std::numeric_limits<double>::digits) {
    GTEST_SKIP() << "long double is no wider than double here";
  }
  // The double nearest 0.05 lies above the extended 0.05, so it gets no mark;
  // the double just below it does.
  EXPECT_EQ(SignificanceMark(0.05), "   ");
  EXPECT_EQ(SignificanceMark(std::nextafter(0.05, 0.0)), "*  ");
  EXPECT_EQ(SignificanceMark(0.01), "*  ");
  EXPECT_EQ(SignificanceMark(std::nextafter(0.01, 0.0)), "** ");
}

TEST_F(FTestsTest, FRatiosOfTheSmallExample) {
  BuildSmallExample();
  // MS: u 20000, A 72, B 32, AB 8; S(B) 10, AS(B) 2.
  const FTestResult u = ComputeFTest(Model, 1);
  EXPECT_DOUBLE_EQ(u.F, 2000.0);
  EXPECT_LT(u.p, 0.01);
  const FTestResult a = ComputeFTest(Model, 2);
  EXPECT_DOUBLE_EQ(a.F, 36.0);
  EXPECT_NEAR(a.p, 1.0 / 37.5, 1e-3);  // F(1, 2) tail at 36: about 0.0267
  // B has no within factor, so it is divided by S(B): 32 / 10; AB is divided by AS(B): 8 / 2.
  EXPECT_DOUBLE_EQ(ComputeFTest(Model, 3).F, 3.2);
  EXPECT_DOUBLE_EQ(ComputeFTest(Model, 4).F, 4.0);

  StringDest dest;
  // Runs past the four fixed terms into S(B) and AS(B), which write nothing and leave the two
  // empty lines at the end.
  for (int t = 1; t <= Model.NumTerms; ++t) {
    WriteFTest(dest, Model, t);
    dest.LineEnd();
  }
  EXPECT_EQ(dest.Text(),
            " 2000.00**  S(B)\n"
            "   36.00*   AS(B)\n"
            "    3.20    S(B)\n"
            "    4.00    AS(B)\n"
            "\n"
            "\n");
}

TEST_F(FTestsTest, ErrorTermWithoutVariationGivesTheFixedRatio) {
  // Every subject parameter 0: the error sums of squares are 0.
  BuildReportDesign(1, 1, 2, {2, 2});
  SetParameters({50, 3, -2, 1, 0, 0, 0, 0});
  const FTestResult a = ComputeFTest(Model, 2);
  // The fixed ratio still gets a p from its df, here 1 and 2, and prints as 1000.00 at two
  // decimals.
  EXPECT_EQ(a.F, 999.999);
  EXPECT_LT(a.p, 0.01);
  StringDest dest;
  WriteFTest(dest, Model, 2);
  EXPECT_EQ(dest.Text(), " 1000.00**  AS(B)");
}

TEST_F(FTestsTest, OneSubjectPerGroupGivesNoMark) {
  BuildReportDesign(1, 1, 1, {2, 2});
  SetParameters({10, 1, 2, 0});
  const FTestResult a = ComputeFTest(Model, 2);
  EXPECT_EQ(a.F, 999.999);
  // With one subject per group the error term has 2 x (1 - 1) = 0 df, so the same fixed ratio
  // carries p = 1 and no mark.
  EXPECT_EQ(a.p, 1.0);
  StringDest dest;
  WriteFTest(dest, Model, 2);
  EXPECT_EQ(dest.Text(), " 1000.00    AS(B)");
}

TEST_F(FTestsTest, TermWithoutEffectHasFZeroAndNoMark) {
  BuildReportDesign(1, 1, 2, {2, 2});
  // The second value, A's only parameter, is 0 while AS(B) keeps a nonzero one, so this is a true
  // ratio of 0 and not the fixed one.
  SetParameters({50, 0, -2, 1, 2, 1, 1, 0});
  const FTestResult a = ComputeFTest(Model, 2);
  EXPECT_EQ(a.F, 0.0);
  EXPECT_EQ(a.p, 1.0);
  StringDest dest;
  WriteFTest(dest, Model, 2);
  EXPECT_EQ(dest.Text(), "    0.00    AS(B)");
}
