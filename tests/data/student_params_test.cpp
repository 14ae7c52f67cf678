// Student-mode parameters and the term sums of squares.
#include "data/student_params.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/compute_data.h"
#include "model/model_fixture.h"
#include "model/model_state.h"
#include "test_support.h"
#include "units/random.h"

namespace {

class StudentParamsTest : public ConsoleTest {};

// The worked example's values: u | A | B | AB | S(B) | AS(B).
void SetWorkedEstimates() {
  SetEstimates({60, 4, -1, 2, 1, 0, 3, -1, 0, 2, 1, 0, 0, -1, 0, 2, 0, 0});
}

TEST_F(StudentParamsTest, WorkedExampleSumsOfSquares) {
  BuildWorkedExample();
  SetWorkedEstimates();
  const double want[] = {0, 64800, 156, 72, 12, 66, 28};
  for (int t = 1; t <= 6; ++t) {
    ComputeTermSS(Model, t);
    EXPECT_EQ(Model.TermSS[t], want[t]) << "term " << t;
  }
  // The walk over all terms at once gives the same values.
  for (int t = 1; t <= 6; ++t) Model.TermSS[t] = -1;
  ComputeAllTermSS(Model);
  for (int t = 1; t <= 6; ++t) EXPECT_EQ(Model.TermSS[t], want[t]) << "term " << t;
}

TEST_F(StudentParamsTest, ComputeTermSSChangesOnlyItsTerm) {
  BuildWorkedExample();
  SetWorkedEstimates();
  Model.TermSS[3] = 5;
  ComputeTermSS(Model, 2);
  EXPECT_EQ(Model.TermSS[2], 156);
  EXPECT_EQ(Model.TermSS[3], 5);
  ComputeTermSS(Model, 0);
  ComputeTermSS(Model, 7);
  EXPECT_EQ(Model.TermSS[0], 0);
}

TEST_F(StudentParamsTest, RandomValuesLieInTheirRangesOneDrawPerColumn) {
  const std::vector<std::vector<int>> seeds = {{1, 1, 1}, {29999, 17, 4000}, {123, 0, 777}};
  for (const auto& s : seeds) {
    BuildDesign(2, 1, 3, {3, 2, 4});
    SetRandomSeeds(Seeds, s[0], s[1], s[2]);
    ChooseRandomEstimates(Model, Seeds);
    ASSERT_TRUE(ComputeData(Model, ::Run));  // forms the sums of squares of the new values
    ASSERT_TRUE(ComputeData(Model, ::Run));  // forms the sums of squares of the new values
    const auto after = RandomSeeds(Seeds);
    SetRandomSeeds(Seeds, s[0], s[1], s[2]);
    for (int i = 0; i < Model.NumObs; ++i) RandomReal(Seeds, 0, 1);
    EXPECT_EQ(after, RandomSeeds(Seeds)) << "N steps";

    EXPECT_GE(Model.Estimates[1], 51);
    EXPECT_LE(Model.Estimates[1], 100);
    const int first_subject = Model.TermStart[Model.NumFixedTerms + 1];
    for (int j = 2; j <= Model.NumObs; ++j) {
      const int lo = j < first_subject ? -19 : -9, hi = j < first_subject ? 20 : 10;
      EXPECT_GE(Model.Estimates[j], lo) << "column " << j;
      EXPECT_LE(Model.Estimates[j], hi) << "column " << j;
    }
    // TermSS of every term as ComputeTermSS gives it.
    std::vector<double> all(static_cast<size_t>(Model.NumTerms) + 1);
    for (int t = 1; t <= Model.NumTerms; ++t) all[static_cast<size_t>(t)] = Model.TermSS[t];
    for (int t = 1; t <= Model.NumTerms; ++t) {
      ComputeTermSS(Model, t);
      EXPECT_EQ(Model.TermSS[t], all[static_cast<size_t>(t)]) << "term " << t;
    }
  }
}

TEST_F(StudentParamsTest, FirstDrawFromOnesIsGrandMean51) {
  BuildWorkedExample();
  SetRandomSeeds(Seeds, 1, 1, 1);
  ChooseRandomEstimates(Model, Seeds);
  ASSERT_TRUE(ComputeData(Model, ::Run));  // forms the sums of squares of the new values
  EXPECT_EQ(Model.Estimates[1], 51);
  EXPECT_EQ(Model.TermSS[1], 18.0 * 51 * 51);
}

TEST_F(StudentParamsTest, OneSubjectPerGroupDrawsNoSubjectValues) {
  BuildDesign(1, 1, 1, {3, 2});
  SetRandomSeeds(Seeds, 4, 5, 6);
  ChooseRandomEstimates(Model, Seeds);
  ASSERT_TRUE(ComputeData(Model, ::Run));  // forms the sums of squares of the new values
  const auto after = RandomSeeds(Seeds);
  SetRandomSeeds(Seeds, 4, 5, 6);
  for (int i = 0; i < 6; ++i) RandomReal(Seeds, 0, 1);
  EXPECT_EQ(after, RandomSeeds(Seeds));
  EXPECT_EQ(Model.TermSS[5], 0);
  EXPECT_EQ(Model.TermSS[6], 0);
}

TEST_F(StudentParamsTest, TwoLevelFactorHasSumOfSquaresNTimesPSquared) {
  BuildDesign(1, 1, 2, {2, 3});  // N = 12
  SetRandomSeeds(Seeds, 9, 99, 999);
  ChooseRandomEstimates(Model, Seeds);
  ASSERT_TRUE(ComputeData(Model, ::Run));  // forms the sums of squares of the new values
  const int p = Model.Estimates[Model.TermStart[2]];
  EXPECT_EQ(Model.TermSS[2], 12.0 * p * p);
}

}  // namespace
