#include "data/effect_sizes.h"

#include <cmath>

#include "data/f_tests.h"
#include "model/model_state.h"
#include "settings/run_settings.h"
#include "units/ustatfun.h"

// Effect sizes of fixed term t with error term e (the subject term crossed
// with the within factors of t):
//   eta squared            SS_t / (SS_total - SS_u), the total corrected for
//                          the grand mean; not defined for u itself
//   partial eta squared    SS_t / (SS_t + SS_e)
//   generalized eta squared, every factor manipulated (Olejnik and Algina 2003;
//                          Bakeman 2005):  SS_t / (SS_t + sum of the SS of all
//                          subject terms). afex's ges is this sum taken over the
//                          error SS of its table's rows (the intercept's row
//                          included), which name every subject term; it keeps
//                          only one of two error terms whose SS are equal
//                          (unique()), a coincidence the sum here does not skip.
//   Cohen's f              sqrt(partial / (1 - partial)) (Cohen 1988)
// F is MS_t / MS_e and p its upper tail on df_t and df_e (ExactP); the
// effect sizes take both from the term's test, the ANOVA rows' in the
// reports and documents. The corrected p of a term with a within part of more than
// 1 df is the upper tail of the same F on both df times the epsilon.

namespace {

std::optional<double> Ratio(long double num, long double den) {
  if (!(den > 0.0L)) return std::nullopt;
  return static_cast<double>(num / den);
}

TermEffects EffectsWith(const ModelState& model, const FixedTermTest& test,
                        const Sphericity& sphericity) {
  const int t = test.t;
  TermEffects r;
  r.t = t;
  r.e = ErrorTerm(model, t);
  const long double ss = model.TermSS[t];
  const long double ss_e = model.TermSS[r.e];
  const int df = model.TermDf[t];
  const int df_e = model.TermDf[r.e];

  r.F = test.F;
  r.p = test.p;

  long double subject_ss = 0.0L;
  for (int s = model.NumFixedTerms + 1; s <= model.NumTerms; ++s) subject_ss += model.TermSS[s];
  if (t > 1) r.eta2 = Ratio(ss, static_cast<long double>(model.TermSS[0]) - model.TermSS[1]);
  r.partial_eta2 = Ratio(ss, ss + ss_e);
  r.generalized_eta2 = Ratio(ss, ss + subject_ss);
  if (r.partial_eta2 && *r.partial_eta2 < 1.0) {
    const long double pes = *r.partial_eta2;
    r.cohens_f = static_cast<double>(std::sqrt(pes / (1.0L - pes)));
  }

  r.sphericity = sphericity;
  if (r.sphericity.status == SphericityCase::kTested && r.F) {
    const long double gg = r.sphericity.gg_epsilon;
    const long double hf = std::fmin(1.0L, static_cast<long double>(r.sphericity.hf_epsilon));
    r.p_gg = FUpperTail(*r.F, gg * df, gg * df_e);
    r.p_hf = FUpperTail(*r.F, hf * df, hf * df_e);
  }
  return r;
}

}  // namespace

FixedTermTest ComputeFixedTermTest(const ModelState& model, int t) {
  FixedTermTest test;
  test.t = t;
  const FTestResult f = ComputeFTest(model, t);
  test.p = ExactP(model, t, f);
  if (test.p) test.F = f.F;
  return test;
}

TermEffects ComputeTermEffects(const ModelState& model, int t) {
  return EffectsWith(model, ComputeFixedTermTest(model, t), TermSphericity(model, t));
}

std::vector<TermEffects> EffectsOfTests(const ModelState& model,
                                        const std::vector<FixedTermTest>& tests) {
  // The sphericity of a within set is the same for every term that has it:
  // computed once for each.
  std::vector<std::optional<Sphericity>> by_set(static_cast<size_t>(model.NumSubjectTerms));
  std::vector<TermEffects> all;
  for (const FixedTermTest& test : tests) {
    const size_t set = static_cast<size_t>((test.t - 1) % model.NumSubjectTerms);
    if (!by_set[set]) by_set[set] = WithinSetSphericity(model, static_cast<int>(set));
    all.push_back(EffectsWith(model, test, *by_set[set]));
  }
  return all;
}

std::vector<TermEffects> ComputeEffects(const ModelState& model, bool corrected) {
  std::vector<FixedTermTest> tests;
  for (int t = corrected ? 2 : 1; t <= model.NumFixedTerms; ++t)
    tests.push_back(ComputeFixedTermTest(model, t));
  return EffectsOfTests(model, tests);
}
