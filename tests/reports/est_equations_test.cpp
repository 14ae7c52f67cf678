// The estimation equations in both forms and their text helpers.
#include "reports/est_equations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "screen/paging.h"

class EstEquationsTest : public ConsoleTest {};

TEST_F(EstEquationsTest, TextHelpers) {
  BuildReportDesign(1, 1, 3, {2, 2});  // u A B AB S(B) AS(B), score ijk
  const char* patterns[] = {"...", "...", "i..", ".j.", "ij.", ".jk", "ijk"};
  for (int k = 0; k <= Model.NumTerms; ++k)
    EXPECT_EQ(MeanPattern(TheExercise(), k), k == 0 ? "ijk" : patterns[k]) << k;

  struct Subset {
    const char* a;
    const char* b;
    bool result;
  };
  const Subset subsets[] = {{"", "jk", true},    {"j", "jk", true},   {"i", "jk", false},
                            {"jk", "ijk", true}, {"ik", "jk", false}, {"kj", "jk", true}};
  for (const auto& c : subsets) EXPECT_EQ(IsSubscriptSubset(c.a, c.b), c.result) << c.a << c.b;

  const std::pair<const char*, const char*> hats[] = {
      {"u", "\\hU"}, {"A", "\\hA"}, {"S(B)", "\\hSB"}, {"ABS(CD)", "\\hABSCD"}};
  for (const auto& [name, hat] : hats) EXPECT_EQ(HatName(name), hat);
  EXPECT_EQ(BraceText(""), "");
  EXPECT_EQ(BraceText("ij"), "{ij}");
}

TEST_F(EstEquationsTest, PlainAndLatexWorkedExample) {
  BuildReportDesign(1, 1, 3, {2, 2});
  PagedStringDest plain;
  WriteEstEquationsPlain(TheExercise(), plain, true);
  EXPECT_EQ(plain.Text(),
            "Estimation Equations:\n"
            " \n"
            "u = Y   \n"
            "     ...\n"
            " \n"
            "A  = Y    - u\n"
            " i    i..    \n"
            " \n"
            "B  = Y    - u\n"
            " j    .j.    \n"
            " \n"
            "AB   = Y    - u - A  - B \n"
            "  ij    ij.        i    j\n"
            " \n"
            "S(B)   = Y    - u - B \n"
            "    jk    .jk        j\n"
            " \n"
            "AS(B)    = Y    - u - A  - B  - AB   - S(B)  \n"
            "     ijk    ijk        i    j     ij       jk\n");
  EXPECT_EQ(PageLines(), 19);
  PageLines() = 0;
  PagedStringDest latex;
  WriteEstEquationsLatex(TheExercise(), latex, true);
  EXPECT_EQ(latex.Text(),
            "Estimation Equations:\n"
            "\\begin{eqnarray*}\n"
            "\\hU &=& \\Y{...} \\\\\n"
            "\\hA{i} &=& \\Y{i..} - \\hU \\\\\n"
            "\\hB{j} &=& \\Y{.j.} - \\hU \\\\\n"
            "\\hAB{ij} &=& \\Y{ij.} - \\hU - \\hA{i} - \\hB{j} \\\\\n"
            "\\hSB{jk} &=& \\Y{.jk} - \\hU - \\hB{j} \\\\\n"
            "\\hASB{ijk} &=& \\Y{ijk} - \\hU - \\hA{i} - \\hB{j} - \\hAB{ij} - \\hSB{jk}\n"
            "\\end{eqnarray*}\n");
}

TEST_F(EstEquationsTest, LongEquationSplitsWithSingleSpaceSeparators) {
  BuildReportDesign(2, 2, 2, {2, 2, 2, 2});
  StringDest plain;
  WriteEstEquationsPlain(TheExercise(), plain, false);
  const std::string last =
      " \n"
      "ABS(CD)      = Y      - u - A  - B  - AB   - C  - AC   - BC   - ABC    - D  - \n"
      "       ijklm    ijklm        i    j     ij    k     ik     jk      ijk    l   \n"
      " \n"
      "              AD   - BD   - ABD    - CD   - ACD    - BCD    - ABCD     - \n"
      "                il     jl      ijl     kl      ikl      jkl       ijkl   \n"
      " \n"
      "              S(CD)    - AS(CD)     - BS(CD)    \n"
      "                   klm         iklm         jklm\n";
  const std::string text = plain.Text();
  ASSERT_GE(text.size(), last.size());
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
}

TEST_F(EstEquationsTest, EquationsLongerThan255CharactersAreWrittenWhole) {
  // Five factors: the last equation subtracts 39 terms, far more than 255
  // characters. Every subtracted term must be printed, in both forms.
  BuildReportDesign(3, 2, 2, {2, 2, 2, 2, 2});
  ASSERT_EQ(Model.NumTerms, 40);
  StringDest plain, latex;
  WriteEstEquationsPlain(TheExercise(), plain, false);
  WriteEstEquationsLatex(TheExercise(), latex, false);
  const std::string& lt = latex.Text();
  const size_t last_start = lt.rfind("\\hABCSDE{ijklmn} &=& ");
  ASSERT_NE(last_start, std::string::npos);
  const std::string last_latex = lt.substr(last_start);
  EXPECT_NE(last_latex.find(" - \\hBCSDE{jklmn}\n\\end{eqnarray*}\n"), std::string::npos)
      << last_latex;
  int minus = 0;
  for (size_t p = last_latex.find(" - "); p != std::string::npos; p = last_latex.find(" - ", p + 1))
    ++minus;
  EXPECT_EQ(minus, 39);
  // The plain form ends with the last subtracted term over its subscript.
  const std::string& pt = plain.Text();
  EXPECT_NE(pt.rfind("- BCS(DE)     "), std::string::npos);
  EXPECT_EQ(pt.substr(pt.size() - 6), "jklmn\n");
}

TEST_F(EstEquationsTest, PagedEquationsAreKeptTogether) {
  BuildReportDesign(1, 1, 3, {2, 2});
  // Title and separator make 2 lines; the first equation's 2 lines (3 x 1 - 1
  // reserved) would cross the pause at 21 + 2 + 2, so it comes before them.
  Keys(" ");
  PageLines() = 21;
  WriteOnPagedScreen(Bound(WriteEstEquationsPlain));
  EXPECT_EQ(Row(1), "Estimation Equations:");
  EXPECT_EQ(Row(3), "Type space to continue :");
  EXPECT_EQ(Row(4), "u = Y");
}

// The equations as data on three between factors: every term subtracts the
// grand mean and, among the fixed terms, exactly the terms of its factors'
// proper subsets (fixed term t stands for the factors of the bits of t - 1).
TEST_F(EstEquationsTest, EachEquationSubtractsTheTermsOfItsSubsets) {
  BuildReportDesign(0, 3, 2, {2, 3, 2});
  const std::vector<EstEquation> equations = ComputeEstEquations(TheExercise());
  ASSERT_EQ(equations.size(), static_cast<size_t>(Model.NumTerms));
  for (const EstEquation& equation : equations) {
    const int k = equation.term;
    EXPECT_EQ(equation.mean_pattern, MeanPattern(TheExercise(), k));
    if (k == 1) {
      EXPECT_TRUE(equation.subtracted.empty());
      continue;
    }
    EXPECT_EQ(equation.subtracted.front(), 1) << k;
    if (k > Model.NumFixedTerms) continue;
    std::vector<int> subsets;
    const unsigned mask = static_cast<unsigned>(k - 1);
    for (int j = 1; j < k; ++j) {
      const unsigned sub = static_cast<unsigned>(j - 1);
      if ((sub & mask) == sub) subsets.push_back(j);
    }
    EXPECT_EQ(equation.subtracted, subsets) << Model.TermName[static_cast<size_t>(k)];
  }
  // The subject term S(ABC) carries every factor: it subtracts every fixed term.
  std::vector<int> fixed;
  for (int j = 1; j <= Model.NumFixedTerms; ++j) fixed.push_back(j);
  EXPECT_EQ(equations.back().subtracted, fixed);
}
