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
int16_t ErrorTerm(int t) {
  const int subject_terms = Model.NumSubjectTerms;
  int r = (subject_terms > 0) ? t % subject_terms : 0;
  if (r == 0) r = subject_terms;
  return static_cast<int16_t>(Model.NumFixedTerms + r);
}

double MeanSquare(int t) {
  const int df = Model.TermDf[t];
  if (df <= 0) return 0.0;
  return Model.TermSS[t] / df;
}

FTestResult ComputeFTest(int t) {
  const int e = ErrorTerm(t);
  const double ms = MeanSquare(t);
  double f;
  if (Model.TermSS[e] == 0.0 || Model.TermDf[e] <= 0) {
    f = kFNoError;
  } else {
    f = ms / (Model.TermSS[e] / Model.TermDf[e]);
  }
  return {f, POFF(f, Model.TermDf[t], Model.TermDf[e])};
}

std::string SignificanceMark(double p) {
  const long double lp = p;
  if (std::isnan(p) || lp > 0.05L) return "   ";
  if (lp > 0.01L) return "*  ";
  return "** ";
}

void WriteFTest(TextDest& dest, int t) {
  if (t < 1 || t > Model.NumFixedTerms) return;
  WriteFTestOf(dest, ComputeFTest(t), ErrorTerm(t));
}

void WriteFTestOf(TextDest& dest, const FTestResult& r, int error_term) {
  // An F of 10000 or more fills its field and would run into the mean
  // square written before it; one blank keeps them apart.
  const std::string f = PadLeft(FormatFixed(r.F, kFDecimals), 8);
  if (f.front() != ' ') dest.Write(" ");
  dest.Write(f);
  dest.Write(SignificanceMark(r.p));
  dest.Write(" ");
  dest.Write(Model.TermName[static_cast<size_t>(error_term)]);
}
