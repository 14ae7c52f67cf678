#include "reports/anova_rows.h"

#include "data/f_tests.h"
#include "model/model_state.h"

std::vector<AnovaRow> ComputeAnovaRows(bool corrected) {
  std::vector<AnovaRow> rows;
  for (int t = 1; t <= Model.NumTerms; ++t) {
    if (t == 1 && corrected) continue;
    AnovaRow row;
    row.term = t;
    row.df = Model.TermDf[t];
    row.ss = Model.TermSS[t];
    row.has_ms = row.df > 0;
    row.ms = MeanSquare(Model, t);
    if (t <= Model.NumFixedTerms) {
      const FTestResult test = ComputeFTest(Model, t);
      row.tested = true;
      row.f = test.F;
      row.p = test.p;
      row.error_term = ErrorTerm(Model, t);
      row.error_df = Model.TermDf[row.error_term];
      row.error_varies = row.error_df > 0 && Model.TermSS[row.error_term] > 0.0;
    }
    rows.push_back(row);
  }
  AnovaRow total;
  total.df = Model.TermDf[0];
  total.ss = Model.TermSS[0];
  if (corrected) {
    total.df -= 1;
    total.ss -= Model.TermSS[1];
  }
  rows.push_back(total);
  return rows;
}
