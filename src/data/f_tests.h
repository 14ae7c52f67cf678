// F tests of the fixed terms: each fixed term (the grand mean, every main
// effect and interaction) is tested against the subject term crossed with
// exactly its within factors. Holds the error-term rule, the F ratio with its
// upper-tail probability, the significance mark and the short F test piece
// that the estimate editor and the plain ANOVA table print.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/model_state.h"
#include "platform/text_dest.h"

/// F ratio used when the error term's sum of squares is 0.
constexpr double kFNoError = 999.999;

/// Decimals of F in the plain ANOVA table, the estimate editor and every
/// document of an exercise (the interactive LaTeX report keeps 3).
constexpr int kFDecimals = 2;

/// Error term of fixed term t (1 <= t <= NumFixedTerms): NumFixedTerms + r,
/// r = t mod NumSubjectTerms (NumSubjectTerms when that is 0).
int16_t ErrorTerm(const ModelState& model, int t);

struct FTestResult {
  double F;  ///< MS of the term over MS of its error term
  double p;  ///< upper-tail probability of F
};

/// Mean square of term t: TermSS[t] / TermDf[t] (0 for a term without df).
double MeanSquare(const ModelState& model, int t);

/// F ratio and probability of fixed term t against its error term; F is
/// 999.999 when the error term's sum of squares is 0.
FTestResult ComputeFTest(const ModelState& model, int t);

/// F's exact upper-tail probability on the df of fixed term t and of its
/// error term, from the incomplete beta function so that a small p keeps all
/// its digits (test.p, 1 minus the lower tail, is what the marks read);
/// empty when the error term has no df or no variation (F is then the fixed
/// ratio, not an F of the data).
std::optional<double> ExactP(const ModelState& model, int t, const FTestResult& test);

/// "   " above 0.05, "*  " above 0.01, else "** " (compared in long double).
std::string SignificanceMark(double p);

/// For a fixed term t: F right-aligned in 8 columns with 2 decimals, the
/// mark, one space and the error term's name. Nothing for other terms; no
/// line end.
void WriteFTest(TextDest& dest, const ModelState& model, int t);

/// The same piece for a test already computed, against error_term.
void WriteFTestOf(TextDest& dest, const ModelState& model, const FTestResult& r, int error_term);
