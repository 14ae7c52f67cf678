// The exercise value and the rows it keeps for its documents.
#include "reports/exercise.h"

// Every change of the data has to change data_version, or old rows are served. Replacing the cache
// also ends the life of rows that earlier calls returned by reference.
void Exercise::Validate() const {
  if (rows_.version == model.data_version) return;
  rows_ = RowCache{};
  rows_.version = model.data_version;
}

const CellMeanRows& Exercise::CellMeans() const {
  Validate();
  if (!rows_.cell_means) rows_.cell_means = ComputeCellMeanRows(model);
  return *rows_.cell_means;
}

const std::vector<FollowupRow>& Exercise::Followup() const {
  Validate();
  // These rows depend on the divisor too, so a new one recomputes them alone.
  if (!rows_.followup || rows_.followup_divisor != out.ValueDivisor) {
    rows_.followup = ComputeFollowupTests(model, out.ValueDivisor);
    rows_.followup_divisor = out.ValueDivisor;
  }
  return *rows_.followup;
}

const std::vector<AnovaRow>& Exercise::Anova(bool corrected) const {
  Validate();
  auto& rows = rows_.anova[corrected ? 1 : 0];
  if (!rows) rows = ComputeAnovaRows(model, corrected);
  return *rows;
}
