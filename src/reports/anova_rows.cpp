/*
 * Turns the model's stored df and sums of squares into table rows, testing each fixed term on the
 * way, so that EffectSizesOfRows can later reuse the F and exact p of the tested rows.
 */
#include "reports/anova_rows.h"

#include "data/f_tests.h"
#include "model/model_state.h"

std::vector<AnovaRow> ComputeAnovaRows(const ModelState& model, bool corrected) {
  std::vector<AnovaRow> rows;
  for (int t = 1; t <= model.NumTerms; ++t) {
    if (t == 1 && corrected) continue;
    AnovaRow row;
    row.term = t;
    row.df = model.TermDf[t];
    row.ss = model.TermSS[t];
    row.has_ms = row.df > 0;
    row.ms = MeanSquare(model, t);
    if (t <= model.NumFixedTerms) {
      const FTestResult test = ComputeFTest(model, t);
      row.tested = true;
      row.f = test.F;
      row.p = test.p;
      row.error_term = ErrorTerm(model, t);
      row.error_df = model.TermDf[row.error_term];
      row.error_varies = row.error_df > 0 && model.TermSS[row.error_term] > 0.0;
      row.exact_p = ExactP(model, t, test);
    }
    rows.push_back(row);
  }
  // Left at term 0, by which the table writers recognise the total.
  AnovaRow total;
  total.df = model.TermDf[0];
  total.ss = model.TermSS[0];
  // The grand mean takes one df and its SS with it: a TermDf[0] of 24 becomes 23.
  if (corrected) {
    total.df -= 1;
    total.ss -= model.TermSS[1];
  }
  rows.push_back(total);
  return rows;
}

std::vector<TermEffects> EffectSizesOfRows(const ModelState& model,
                                           const std::vector<AnovaRow>& rows) {
  std::vector<FixedTermTest> tests;
  for (const AnovaRow& row : rows) {
    if (!row.tested) continue;
    FixedTermTest test;
    test.t = row.term;
    test.p = row.exact_p;
    // Without an exact p the F is not handed on, and test.F keeps its initial value.
    if (row.exact_p) test.F = row.f;
    tests.push_back(test);
  }
  return EffectsOfTests(model, tests);
}
