// The exercise value: the cell-mean and ANOVA rows it keeps for its
// documents are those of its current data set, computed once per data set,
// and two exercises never share them.
#include "reports/exercise.h"

#include <gtest/gtest.h>

#include "data/compute_data.h"
#include "data/student_params.h"
#include "driver/program_state.h"
#include "model/term_table.h"
#include "reports/anova_rows.h"
#include "reports/cell_mean_rows.h"
#include "reports/report_fixture.h"
#include "units/random.h"

namespace {

class ExerciseTest : public ConsoleTest {};

// The kept rows equal a fresh computation, field by field.
void ExpectRowsOfDataSet(const Exercise& ex) {
  const CellMeanRows fresh = ComputeCellMeanRows(ex.model);
  const CellMeanRows& kept = ex.CellMeans();
  EXPECT_EQ(kept.grand_mean, fresh.grand_mean);
  ASSERT_EQ(kept.terms.size(), fresh.terms.size());
  for (size_t i = 0; i < kept.terms.size(); ++i)
    EXPECT_EQ(kept.terms[i].means, fresh.terms[i].means);
  for (bool corrected : {false, true}) {
    const std::vector<AnovaRow> rows = ComputeAnovaRows(ex.model, corrected);
    const std::vector<AnovaRow>& kept_rows = ex.Anova(corrected);
    ASSERT_EQ(kept_rows.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(kept_rows[i].term, rows[i].term);
      EXPECT_EQ(kept_rows[i].ss, rows[i].ss);
      EXPECT_EQ(kept_rows[i].f, rows[i].f);
    }
  }
}

void NewDataSet(Exercise& ex) {
  ChooseRandomEstimates(ex.model, ex.random);
  ASSERT_TRUE(ComputeData(ex.model, ex.run));
}

TEST_F(ExerciseTest, KeptRowsFollowEveryChangeOfTheDataSet) {
  BuildReportDesign(1, 1, 3, {3, 2});
  Exercise& ex = TheExercise();
  ex.run.RecordOn = false;
  SetRandomSeeds(ex.random, 1, 2, 3);
  NewDataSet(ex);
  ExpectRowsOfDataSet(ex);
  // Unchanged data: the same kept rows, not a new computation.
  const CellMeanRows* first = &ex.CellMeans();
  EXPECT_EQ(&ex.CellMeans(), first);
  const int64_t before = ex.CellMeans().grand_mean;
  // New random values and their data set.
  NewDataSet(ex);
  ExpectRowsOfDataSet(ex);
  // A value changed by hand and its sums of squares formed again (the
  // estimate editor's way).
  ex.model.Estimates[1] = static_cast<int16_t>(before + 7);
  ComputeTermSS(ex.model, 1);
  EXPECT_EQ(ex.CellMeans().grand_mean, before + 7);
  ASSERT_TRUE(ComputeData(ex.model, ex.run));
  ExpectRowsOfDataSet(ex);
  // A new design built in the same exercise.
  BuildReportDesign(2, 0, 4, {2, 3});
  NewDataSet(ex);
  ExpectRowsOfDataSet(ex);
}

TEST_F(ExerciseTest, AFreshModelStateIsNeverTakenForTheLastDataSet) {
  // Rows kept for one data set, then the model state replaced by a fresh
  // value and built again: the stamps differ, so the rows are new.
  BuildReportDesign(1, 0, 3, {2});
  Exercise& ex = TheExercise();
  ex.run.RecordOn = false;
  SetRandomSeeds(ex.random, 4, 5, 6);
  NewDataSet(ex);
  const int64_t mean = ex.CellMeans().grand_mean;
  ex.model = ModelState{};
  BuildReportDesign(1, 0, 3, {2});
  ex.model.Estimates[1] = static_cast<int16_t>(mean + 1);
  ASSERT_TRUE(ComputeData(ex.model, ex.run));
  EXPECT_EQ(ex.CellMeans().grand_mean, mean + 1);
  ExpectRowsOfDataSet(ex);
  // Two exercises of the same design keep rows of their own.
  Exercise other;
  other.run.RecordOn = false;
  other.model = ModelState{};
  other.model.NumWithin = 1;
  other.model.NumFactors = 1;
  other.model.SubjectsPerGroup = 3;
  ASSERT_TRUE(IntArAlloc(other.model.Levels, 1));
  other.model.Levels[1] = 2;
  BuildModel(other.model);
  other.model.Estimates[1] = static_cast<int16_t>(mean + 2);
  ASSERT_TRUE(ComputeData(other.model, other.run));
  EXPECT_EQ(other.CellMeans().grand_mean, mean + 2);
  EXPECT_EQ(ex.CellMeans().grand_mean, mean + 1);
}

}  // namespace
