#include "data/f_tests.h"

#include <cmath>
#include <string>

#include "model/model_state.h"
#include "units/number_format.h"
#include "units/ustatfun.h"

// Fixed term t stands for the factor set coded by the bits of t - 1, within
// factors in the low bits; subject term NumFixedTerms + c is subjects crossed
// with the factor set of fixed term c, and c runs over the 2^W within sets.
// So the within part of term t is (t - 1) mod 2^W, and its error term is the
// subject term of that same set: NumFixedTerms + ((t - 1) mod 2^W) + 1, which
// equals the rule below.
int16_t ErrorTerm(const ModelState& model, int t) {
  const int subject_terms = model.NumSubjectTerms;
  int r = (subject_terms > 0) ? t % subject_terms : 0;
  if (r == 0) r = subject_terms;
  return static_cast<int16_t>(model.NumFixedTerms + r);
}

double MeanSquare(const ModelState& model, int t) {
  const int df = model.TermDf[t];
  if (df <= 0) return 0.0;
  return model.TermSS[t] / df;
}

FTestResult ComputeFTest(const ModelState& model, int t) {
  const int e = ErrorTerm(model, t);
  const double ms = MeanSquare(model, t);
  double f;
  if (model.TermSS[e] == 0.0 || model.TermDf[e] <= 0) {
    f = kFNoError;
  } else {
    f = ms / (model.TermSS[e] / model.TermDf[e]);
  }
  return {f, POFF(f, model.TermDf[t], model.TermDf[e])};
}

std::optional<double> ExactP(const ModelState& model, int t, const FTestResult& test) {
  const int e = ErrorTerm(model, t);
  if (!(model.TermDf[e] > 0 && model.TermSS[e] > 0.0)) return std::nullopt;
  return FUpperTail(test.F, model.TermDf[t], model.TermDf[e]);
}

std::string SignificanceMark(double p) {
  const long double lp = p;
  if (std::isnan(p) || lp > 0.05L) return "   ";
  if (lp > 0.01L) return "*  ";
  return "** ";
}

void WriteFTest(TextDest& dest, const ModelState& model, int t) {
  if (t < 1 || t > model.NumFixedTerms) return;
  WriteFTestOf(dest, model, ComputeFTest(model, t), ErrorTerm(model, t));
}

void WriteFTestOf(TextDest& dest, const ModelState& model, const FTestResult& r, int error_term) {
  // An F of 10000 or more fills its field and would run into the mean
  // square written before it; one blank keeps them apart.
  const std::string f = PadLeft(FormatFixed(r.F, kFDecimals), 8);
  if (f.front() != ' ') dest.Write(" ");
  dest.Write(f);
  dest.Write(SignificanceMark(r.p));
  dest.Write(" ");
  dest.Write(model.TermName[static_cast<size_t>(error_term)]);
}
