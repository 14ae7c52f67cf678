// The EFFECT SIZES report in both forms: the worked example (values by hand,
// see data/effects_fixture.h), CORRECTED, the rows of terms without
// sphericity statistics, and the p-value texts.
#include "reports/effect_size_report.h"

#include <gtest/gtest.h>

#include <string>

#include "data/effects_fixture.h"
#include "reports/exercise.h"
#include "settings/run_settings.h"

namespace {

// Checks the effect size report as plain text and as LaTeX against values worked out by hand,
// along with the text helper for p values. The tests build a design in the global model, have the
// report written to a StringDest and compare the text with the table expected. Two blocks make up
// the report: effect sizes for each term, then sphericity statistics, where a sentence replaces
// the numbers if a term has none. The plain headings are kept as shared strings because they do
// not depend on the design, so a change of wording in the report has to be made here too.
const std::string kPlainHead =
    "EFFECT SIZES:\n"
    "p             upper tail of F on the df of the term and of its error term\n"
    "eta2          SS / total SS corrected for the mean\n"
    "partial eta2  SS / (SS + SS of the error term)\n"
    "gen. eta2     SS / (SS + SS of all subject terms), every factor manipulated\n"
    "Cohen's f     sqrt(partial eta2 / (1 - partial eta2))\n"
    "-             does not apply\n"
    "Source      p              eta2  partial eta2  gen. eta2  Cohen's f\n";

// Sits between the two blocks of rows and brings its own leading blank line. As an example of the
// formulas, the worked example has k = 2 and n = 6 for term A: GG 0.6853 gives HF = (7 x 2 x
// 0.6853 - 2) / (2 x (6 - 2 x 0.6853)) = 0.8202.
const std::string kPlainSphericityHead =
    "\n"
    "Sphericity of the within part of each term: S is the error SSP matrix of its\n"
    "k within contrasts, n the df of the subjects within the groups.\n"
    "Mauchly W     det(S) / (trace(S) / k)^k; p by chi-square, second-order term\n"
    "GG epsilon    Greenhouse-Geisser: trace(S)^2 / (k trace(S^2))\n"
    "HF epsilon    Huynh-Feldt: ((n + 1) k GG - 2) / (k (n - k GG))\n"
    "p GG, p HF    F on both df times the epsilon (an HF epsilon above 1 as 1)\n"
    "Source      Mauchly W  p           GG eps  p GG        HF eps  p HF\n";

}  // namespace

class EffectSizeReportTest : public ConsoleTest {};

// A and AB show the same W and epsilons because both have the same within contrasts and the same
// error term; only their F differs. A smaller epsilon lowers both df and raises p, so AB goes from
// 0.0630 to 0.0769 with HF and 0.0895 with GG. The mean has no eta2, since the total is corrected
// for it. For B, f is the root of 0.6316 / 0.3684, about 1.3093.
TEST_F(EffectSizeReportTest, PlainWorkedExample) {
  BuildEffectsExample();
  StringDest dest;
  WriteEffectSizesPlain(TheExercise(), dest, false);
  EXPECT_EQ(dest.Text(),
            kPlainHead +
                "u           p < 0.0001        -        0.9979     0.9965    21.8218\n"
                "A           p < 0.0001   0.4870        0.8453     0.6829     2.3374\n"
                "B           p = 0.0184   0.2348        0.6316     0.5094     1.3093\n"
                "AB          p = 0.0630   0.0522        0.3692     0.1875     0.7651\n" +
                kPlainSphericityHead +
                "u           no within factor: no sphericity applies\n"
                "A              0.5407  p = 0.2150  0.6853  p = 0.0002  0.8202  p < 0.0001\n"
                "B           no within factor: no sphericity applies\n"
                "AB             0.5407  p = 0.2150  0.6853  p = 0.0895  0.8202  p = 0.0769\n");
}

// Uses the same design as the plain test, so the numbers must agree in both forms. A term without
// sphericity statistics fills its six number columns with one spanning cell, which keeps the row
// at the table's seven columns.
TEST_F(EffectSizeReportTest, LatexWorkedExample) {
  BuildEffectsExample();
  StringDest dest;
  WriteEffectSizesLatex(TheExercise(), dest, false);
  EXPECT_EQ(
      dest.Text(),
      "EFFECT SIZES:\n"
      "$p$: upper tail of $F$ on the df of the term and of its error term;\n"
      "$\\eta^2 = SS / SS_{\\mathrm{total}}$, the total corrected for the mean;\n"
      "$\\eta^2_p = SS / (SS + SS_{\\mathrm{error}})$;\n"
      "$\\eta^2_G = SS / (SS + \\sum SS_{\\mathrm{subjects}})$, every factor manipulated;\n"
      "$f = \\sqrt{\\eta^2_p / (1 - \\eta^2_p)}$ (Cohen's $f$); -- does not apply.\n"
      "\n"
      "\\begin{tabular}{lrrrrr}\n"
      "Source & $p$ & $\\eta^2$ & $\\eta^2_p$ & $\\eta^2_G$ & $f$ \\\\\n"
      "\\hline\n"
      "$\\mu$        & $p < 0.0001$ & -- & 0.9979 & 0.9965 & 21.8218 \\\\\n"
      "A            & $p < 0.0001$ & 0.4870 & 0.8453 & 0.6829 & 2.3374 \\\\\n"
      "B            & $p = 0.0184$ & 0.2348 & 0.6316 & 0.5094 & 1.3093 \\\\\n"
      "AB           & $p = 0.0630$ & 0.0522 & 0.3692 & 0.1875 & 0.7651 \\\\\n"
      "\\end{tabular}\n"
      "\n"
      "Sphericity of the within part of each term, with $S$ the error SSP matrix of\n"
      "its $k$ within contrasts and $n$ the df of the subjects within the groups:\n"
      "Mauchly's $W = \\det S / (\\mathrm{tr}\\,S / k)^k$, its $p$ by chi-square with the\n"
      "second-order term;\n"
      "Greenhouse-Geisser $\\varepsilon_{GG} = (\\mathrm{tr}\\,S)^2 / (k\\,\\mathrm{tr}\\,S^2)$;\n"
      "Huynh-Feldt $\\varepsilon_{HF} = ((n + 1) k \\varepsilon_{GG} - 2) / (k (n - k "
      "\\varepsilon_{GG}))$;\n"
      "$p_{GG}$, $p_{HF}$: $F$ on both df times $\\varepsilon$ ($\\varepsilon_{HF}$ above 1 as "
      "1).\n"
      "\n"
      "\\begin{tabular}{lrrrrrr}\n"
      "Source & $W$ & $p$ & $\\varepsilon_{GG}$ & $p_{GG}$ & $\\varepsilon_{HF}$ & $p_{HF}$ \\\\\n"
      "\\hline\n"
      "$\\mu$        & \\multicolumn{6}{l}{no within factor: no sphericity applies} \\\\\n"
      "A            & 0.5407 & $p = 0.2150$ & 0.6853 & $p = 0.0002$ & 0.8202 & $p < 0.0001$ \\\\\n"
      "B            & \\multicolumn{6}{l}{no within factor: no sphericity applies} \\\\\n"
      "AB           & 0.5407 & $p = 0.2150$ & 0.6853 & $p = 0.0895$ & 0.8202 & $p = 0.0769$ \\\\\n"
      "\\end{tabular}\n");
}

// The small example (A within and B between, 2 levels each, 2 subjects per
// group) has within parts of 1 df only; with CORRECTED the grand mean is left
// out. Values by hand: SS A 72, B 32, AB 8, S(B) 20, AS(B) 4, corrected total
// 136; F(1, 2) has p = 1 - sqrt(F / (F + 2)).
TEST_F(EffectSizeReportTest, TermsWithoutSphericityAndCorrected) {
  BuildReportDesign(1, 1, 2, {2, 2});
  // The 8 values are the free parameters in term order, and a sum of squares is the sum of squared
  // effects over the 8 scores: A is 8 x 3 x 3 = 72 and B is 8 x 2 x 2 = 32. S(B) has an effect of
  // 2 in one group and 1 in the other, each over 4 scores, so 16 + 4 = 20.
  SetParameters({50, 3, -2, 1, 2, 1, 1, 0});
  ::Run.Corrected = true;
  StringDest dest;
  // For B, F = 32 / (20 / 2) = 3.2, so p = 1 - sqrt(3.2 / 5.2) = 0.2155. Its partial eta2 is 32 /
  // 52 = 0.6154, and its generalized one adds both subject terms: 32 / (32 + 20 + 4) = 0.5714.
  WriteEffectSizesPlain(TheExercise(), dest, false);
  EXPECT_EQ(dest.Text(),
            kPlainHead +
                "A           p = 0.0267   0.5294        0.9474     0.7500     4.2426\n"
                "B           p = 0.2155   0.2353        0.6154     0.5714     1.2649\n"
                "AB          p = 0.1835   0.0588        0.6667     0.2500     1.4142\n" +
                kPlainSphericityHead +
                "A           1 within df: no sphericity applies\n"
                "B           no within factor: no sphericity applies\n"
                "AB          1 within df: no sphericity applies\n");

  // A within factor of 4 levels with 2 subjects in each of 2 groups: 2 error
  // df for 3 within df.
  BuildReportDesign(1, 1, 2, {4, 2});
  // With 2 error df the 3 x 3 error matrix has rank 2 at most, so its determinant is 0 whatever
  // the 16 values are. The report must then print a message for A and AB instead of statistics.
  SetParameters({50, 3, -2, 1, 2, 1, -1, 0, 2, 1, 0, 1, -1, 2, 0, 1});
  StringDest singular;
  WriteEffectSizesLatex(TheExercise(), singular, false);
  // Only the end of the report is compared. The closing tabular line ties the three rows to the
  // end of the sphericity table, and on failure the whole text is shown.
  EXPECT_NE(
      singular.Text().find(
          "A            & \\multicolumn{6}{l}{error SSP matrix singular: not available} \\\\\n"
          "B            & \\multicolumn{6}{l}{no within factor: no sphericity applies} \\\\\n"
          "AB           & \\multicolumn{6}{l}{error SSP matrix singular: not available} \\\\\n"
          "\\end{tabular}\n"),
      std::string::npos)
      << singular.Text();
}

// The limit is tested on the unrounded value: 0.00009999 would round to 0.0001 but is still shown
// as below it, while exactly 0.0001 is printed as a number. At the other end 0.99996 rounds up to
// 1.0000.
TEST(PValueTextTest, FourDecimalsOrBelow) {
  struct Case {
    double p;
    const char* text;
  };
  const Case cases[] = {
      {1.0, "p = 1.0000"},        {0.0123, "p = 0.0123"},     {0.05, "p = 0.0500"},
      {0.000100, "p = 0.0001"},   {0.00009999, "p < 0.0001"}, {0.0, "p < 0.0001"},
      {0.00004999, "p < 0.0001"}, {0.99996, "p = 1.0000"},
  };
  for (const Case& c : cases) EXPECT_EQ(PValueText(c.p), c.text) << c.p;
}
