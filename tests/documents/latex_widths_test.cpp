// The width estimates of the LaTeX tables against widths that TeX measured
// (pdflatex, \settowidth in an 11pt article: the text at the normal size, the
// decomposition at \small), and the division of a wide table into parts.
#include "documents/latex_widths.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(LatexWidthsTest, EstimatesAgreeWithTexOrErrOnTheWideSide) {
  // Text cells are set exactly as the glyph widths add up.
  EXPECT_NEAR(TextWidth("A1\\,B4\\,C1"), 43.95226, 1e-4);
  EXPECT_NEAR(TextWidth("-12.5"), 3.65 + 3 * 5.475 + 3.04167, 1e-4);
  // Mathematics at \small: numbers exactly, term heads at most a point or
  // two wider than TeX sets them, never narrower.
  EXPECT_NEAR(SmallMathWidth("+12"), 17.77783, 1e-4);
  EXPECT_NEAR(SmallMathWidth("-3.5"), 20.55562, 1e-4);
  EXPECT_NEAR(SmallMathWidth("=\\cdots"), 22.22212, 1e-4);
  struct Head {
    const char* name;
    const char* subscript;
    double tex;  // \settowidth of the head as the term macros set it
  };
  const Head heads[] = {
      {"u", "", 6.02548},           // \mu
      {"A", "i", 9.7263},           // \alpha_{i}
      {"AB", "ij", 27.4387},        // (\alpha\beta)_{ij}
      {"AS(B)", "ijk", 31.7339},    // (\alpha\pi)_{ijk}
      {"Y", "ijklm", 26.93414},     // Y_{ijklm}
      {"Y", "........", 25.30556},  // a mean over every subscript
  };
  for (const Head& h : heads) {
    const double estimate = TermHeadWidth(h.name, h.subscript);
    EXPECT_GE(estimate, h.tex - 1e-3) << h.name;
    EXPECT_LE(estimate, h.tex + 3.0) << h.name;
  }
}

TEST(LatexWidthsTest, ColumnPartsFitAndAreEven) {
  using Parts = std::vector<std::pair<int, int>>;
  struct Case {
    const char* what;
    std::vector<double> widths;
    double first_fixed, later_fixed, gap, available;
    int most;
    Parts parts;
  };
  const std::vector<double> sixteen(16, 40.0);
  const Case cases[] = {
      // 100 + 40 n + 10 (n - 1) <= 500: 8 fit; 16 columns make two parts of 8.
      {"two even parts", sixteen, 100, 100, 10, 500, 10, {{0, 7}, {8, 15}}},
      // 9 fit (540 <= 550): greedy would be 9 + 7; even is 8 + 8.
      {"even rather than greedy", sixteen, 100, 100, 10, 550, 10, {{0, 7}, {8, 15}}},
      // Everything fits, but no part holds more than `most`.
      {"at most", sixteen, 0, 0, 0, 1e9, 10, {{0, 7}, {8, 15}}},
      {"one part", std::vector<double>(5, 40.0), 100, 100, 10, 500, 10, {{0, 4}}},
      // A column wider than the page still gets a part of its own.
      {"too wide alone", {40, 900, 40}, 100, 100, 10, 500, 10, {{0, 0}, {1, 1}, {2, 2}}},
      // The later parts repeat wider columns in front: 8 fit in the first,
      // 5 in the others; 10 columns are two parts of 5.
      {"later parts narrower",
       std::vector<double>(10, 40.0),
       100,
       250,
       10,
       500,
       10,
       {{0, 4}, {5, 9}}},
      // 14 columns: 8 + 5 + 1 by the greedy count, and 5 + 5 + 4 fit as well.
      {"three parts",
       std::vector<double>(14, 40.0),
       100,
       250,
       10,
       500,
       10,
       {{0, 4}, {5, 9}, {10, 13}}},
      {"no columns", {}, 100, 100, 10, 500, 10, {}},
  };
  for (const Case& c : cases) {
    const Parts parts =
        ColumnParts(c.widths, c.first_fixed, c.later_fixed, c.gap, c.available, c.most);
    EXPECT_EQ(parts, c.parts) << c.what;
  }
}

}  // namespace
