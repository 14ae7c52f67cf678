// POFF against published values and against an independent regularized
// incomplete beta function computed here by its continued fraction; the F
// tail on fractional df and the chi-square tail against the same and against
// values at 30 digits.
#include "units/ustatfun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Continued fraction of the incomplete beta function (modified Lentz), in
// long double.
long double BetaContinuedFraction(long double a, long double b, long double x) {
  const long double tiny = 1e-4000L;
  long double c = 1.0L;
  long double d = 1.0L - (a + b) * x / (a + 1.0L);
  if (std::fabs(d) < tiny) d = tiny;
  d = 1.0L / d;
  long double h = d;
  for (int m = 1; m < 100000; ++m) {
    const long double m2 = 2.0L * m;
    long double aa = m * (b - m) * x / ((a + m2 - 1.0L) * (a + m2));
    d = 1.0L + aa * d;
    if (std::fabs(d) < tiny) d = tiny;
    c = 1.0L + aa / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0L / d;
    h *= d * c;
    aa = -(a + m) * (a + b + m) * x / ((a + m2) * (a + m2 + 1.0L));
    d = 1.0L + aa * d;
    if (std::fabs(d) < tiny) d = tiny;
    c = 1.0L + aa / c;
    if (std::fabs(c) < tiny) c = tiny;
    d = 1.0L / d;
    const long double del = d * c;
    h *= del;
    if (std::fabs(del - 1.0L) < 1e-19L) break;
  }
  return h;
}

// Regularized incomplete beta I_x(a, b).
long double RegularizedBeta(long double a, long double b, long double x) {
  if (x <= 0.0L) return 0.0L;
  if (x >= 1.0L) return 1.0L;
  const long double front = std::exp(std::lgamma(a + b) - std::lgamma(a) - std::lgamma(b) +
                                     a * std::log(x) + b * std::log1p(-x));
  if (x < (a + 1.0L) / (a + b + 2.0L)) return front * BetaContinuedFraction(a, b, x) / a;
  return 1.0L - front * BetaContinuedFraction(b, a, 1.0L - x) / b;
}

// The upper tail of F(df1, df2) at f: I_x(df2/2, df1/2), x = df2 / (df2 + df1 f).
double ReferenceUpperTail(double f, int df1, int df2) {
  const long double x = static_cast<long double>(df2) / (df2 + static_cast<long double>(df1) * f);
  return static_cast<double>(RegularizedBeta(df2 / 2.0L, df1 / 2.0L, x));
}

}  // namespace

TEST(POFFTest, PublishedValues) {
  struct Case {
    double f;
    int16_t df1, df2;
    double p;
    double tolerance;
  };
  const Case cases[] = {
      {1.0, 1, 1, 0.5, 1e-15},       {3.0, 2, 2, 0.25, 1e-15},      {7.0, 1, 3, 0.07727, 1e-5},
      {4.96, 1, 10, 0.050088, 1e-6}, {3.49, 3, 12, 0.050011, 1e-6}, {10.0, 5, 9, 0.0017921, 1e-7},
      {2.5, 3, 5, 0.17393, 1e-5},    {0.5, 6, 8, 0.79305, 1e-5},    {999.999, 2, 4, 3.98e-6, 1e-8},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(POFF(c.f, c.df1, c.df2), c.p, c.tolerance)
        << "F=" << c.f << " df " << c.df1 << "," << c.df2;
  }
  // The rounded critical values stay just above the 0.05 line.
  EXPECT_GT(POFF(4.96, 1, 10), 0.05);
  EXPECT_GT(POFF(3.49, 3, 12), 0.05);
}

TEST(POFFTest, DegenerateArgumentsGiveOneOrZero) {
  EXPECT_EQ(POFF(0.0, 3, 4), 1.0);
  EXPECT_EQ(POFF(-2.0, 3, 4), 1.0);
  EXPECT_EQ(POFF(2.0, 0, 4), 1.0);
  EXPECT_EQ(POFF(2.0, 3, 0), 1.0);
  EXPECT_EQ(POFF(2.0, -1, -7), 1.0);
  EXPECT_EQ(POFF(999.999, 1, 0), 1.0);
  EXPECT_EQ(POFF(std::nan(""), 3, 4), 1.0);
  EXPECT_EQ(POFF(std::numeric_limits<double>::infinity(), 3, 4), 0.0);
}

TEST(POFFTest, MatchesRegularizedIncompleteBetaOverAGridOfDf) {
  const int dfs1[] = {1, 2, 3, 4, 5, 8, 13, 40, 201, 1000, 2999, 4000};
  const int dfs2[] = {1, 2, 3, 4, 7, 10, 31, 120, 555, 2000, 3001, 4000};
  const double fs[] = {0.05, 0.4, 1.0, 1.7, 3.2, 9.0, 60.0};
  for (int df1 : dfs1) {
    for (int df2 : dfs2) {
      for (double f : fs) {
        const double got = POFF(f, static_cast<int16_t>(df1), static_cast<int16_t>(df2));
        const double want = ReferenceUpperTail(f, df1, df2);
        ASSERT_GE(got, 0.0);
        ASSERT_LE(got, 1.0);
        EXPECT_NEAR(got, want, 1e-11 + 1e-8 * want) << "F=" << f << " df " << df1 << "," << df2;
      }
    }
  }
}

TEST(POFFTest, LargestDenominatorDfEndsWithASaneValue) {
  // With 32766 denominator df the F distribution is close to chi-square / df1.
  const double p1 = POFF(1.0, 1, 32766);
  EXPECT_NEAR(p1, ReferenceUpperTail(1.0, 1, 32766), 1e-9);
  EXPECT_NEAR(p1, std::erfc(std::sqrt(0.5)), 1e-4);  // P(chi2_1 > 1) = 0.3173
  const double p2 = POFF(3.0, 4, 32766);
  EXPECT_NEAR(p2, ReferenceUpperTail(3.0, 4, 32766), 1e-9);
  const double p3 = POFF(1.0, 32767, 32767);
  EXPECT_GT(p3, 0.4);
  EXPECT_LT(p3, 0.6);
}

TEST(FUpperTailTest, FractionalDfAgainstTheContinuedFraction) {
  // Values at 30 digits for fractional df, as the sphericity corrections
  // give them.
  EXPECT_NEAR(FUpperTail(3.5L, 1.37L, 8.22L), 0.0900068176615712907647, 1e-15);
  EXPECT_NEAR(FUpperTail(40.0L, 2.5L, 15.75L), 2.75086093623724280615e-7, 1e-20);
  // Integer df agree with POFF; fractional df with the reference beta.
  const double dfs[] = {0.75, 1.0, 1.6, 3.0, 7.25, 24.0, 150.5};
  const double fs[] = {0.2, 1.0, 2.9, 12.0};
  for (double df1 : dfs) {
    for (double df2 : dfs) {
      for (double f : fs) {
        const long double x = df2 / (df2 + static_cast<long double>(df1) * f);
        const double want = static_cast<double>(RegularizedBeta(df2 / 2.0L, df1 / 2.0L, x));
        EXPECT_NEAR(FUpperTail(f, df1, df2), want, 1e-13 + 1e-10 * want)
            << "F=" << f << " df " << df1 << "," << df2;
      }
    }
  }
  EXPECT_NEAR(FUpperTail(2.5L, 3.0L, 5.0L), POFF(2.5, 3, 5), 1e-15);
}

TEST(FUpperTailTest, EdgesOfTheArguments) {
  EXPECT_EQ(FUpperTail(0.0L, 2.0L, 3.0L), 1.0);
  EXPECT_EQ(FUpperTail(-1.0L, 2.0L, 3.0L), 1.0);
  EXPECT_EQ(FUpperTail(std::numeric_limits<long double>::infinity(), 2.0L, 3.0L), 0.0);
  EXPECT_TRUE(std::isnan(FUpperTail(1.0L, 0.0L, 3.0L)));
  EXPECT_TRUE(std::isnan(FUpperTail(1.0L, 2.0L, -1.0L)));
  EXPECT_TRUE(std::isnan(FUpperTail(std::nanl(""), 2.0L, 3.0L)));
}

TEST(ChiSquareUpperTailTest, KnownValues) {
  // The 5% point of chi-square on 1 df; 30-digit values for 9 and 14 df; on
  // 2 df the tail is exp(-x / 2).
  EXPECT_NEAR(ChiSquareUpperTail(3.841458820694124L, 1.0L), 0.05, 1e-15);
  EXPECT_NEAR(ChiSquareUpperTail(7.5L, 9.0L), 0.585208769382512134, 1e-15);
  EXPECT_NEAR(ChiSquareUpperTail(30.0L, 14.0L), 0.00763189963751495750, 1e-16);
  for (double x : {0.01, 0.7, 4.0, 35.0}) {
    EXPECT_NEAR(ChiSquareUpperTail(x, 2.0L), std::exp(-x / 2), 1e-16) << x;
  }
  EXPECT_EQ(ChiSquareUpperTail(0.0L, 3.0L), 1.0);
  EXPECT_EQ(ChiSquareUpperTail(std::numeric_limits<long double>::infinity(), 3.0L), 0.0);
  EXPECT_TRUE(std::isnan(ChiSquareUpperTail(1.0L, 0.0L)));
}

// The upper tail at small p, where 1 minus the lower tail has no digits left:
// R's pf(F, df1, df2, lower.tail = FALSE), printed with %.17g by R 4.x
// (Rscript -e 'cat(sprintf("%.17g", pf(F, df1, df2, lower.tail = FALSE)))'),
// down to the smallest subnormal double. Relative 1e-9; a subnormal keeps
// fewer digits, so a few of its steps are allowed besides.
TEST(FUpperTailTest, SmallTailsAgreeWithR) {
  struct Case {
    double f, df1, df2, p;
  };
  const Case cases[] = {
      {2, 1, 10, 0.18766987086960302},
      {3.5, 3, 12, 0.049640537979886802},
      {50, 2, 20, 1.6538171687920244e-08},
      {1e6, 1, 5, 1.898013113197973e-14},
      {1e5, 2, 8, 2.5595904409567128e-18},
      {200, 4, 30, 3.6290754641548278e-21},
      {1000, 2, 40, 7.0566158858512366e-35},
      {3000, 12, 24, 4.7167862591200213e-35},
      {80, 3, 400, 1.474319584195223e-40},
      {500, 10, 100, 1.2240634024301909e-80},
      {1e4, 6, 60, 4.8041793939542137e-88},
      {7000, 30, 60, 5.4086229729412602e-96},
      {1e15, 3, 15, 1.7908389816333391e-107},
      {1e8, 4, 60, 5.9442552241332224e-204},
      {40, 30, 32000, 8.575788442545826e-229},
      {2e16, 2, 40, 1.0000000000000728e-300},
      {1e16, 5, 41, 4.1272896123788552e-308},
      {1e17, 2, 40, 1.048576000178029e-314},
      {3e17, 2, 40, 4.9406564584124654e-324},
      {1e30, 2, 40, 0},
      {2000, 1, 32767, 0},
      // Fractional df, as the sphericity corrections give them.
      {300, 1.4, 14.2, 1.2089582537254399e-11},
      {50, 0.8, 7.3, 0.00023658576505890667},
      {2000, 3.7, 40.1, 4.6103518904707161e-45},
  };
  const double step = std::numeric_limits<double>::denorm_min();
  for (const Case& c : cases) {
    EXPECT_NEAR(FUpperTail(c.f, c.df1, c.df2), c.p, 1e-9 * c.p + 2 * step)
        << "F=" << c.f << " df " << c.df1 << "," << c.df2;
  }
  // POFF, the tail of the significance marks, forms 1 minus the lower tail
  // and has nothing left of such a p.
  EXPECT_EQ(POFF(200, 4, 30), 0.0);
}
