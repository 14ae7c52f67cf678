// The data computation: the worked example's scores and components, the
// progress dots, the invariants of the decomposition, the refusal of data
// sets whose values do not fit in 16 bits, and agreement with the plain
// product of the decomposition matrix and the values on random designs.
#include "data/compute_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "data/data_set.h"
#include "data/student_params.h"
#include "model/decomp_matrix.h"
#include "model/model_fixture.h"
#include "model/model_state.h"
#include "settings/run_settings.h"
#include "test_support.h"
#include "units/random.h"

namespace {

class ComputeDataTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ::Run.RecordOn = false;
  }
  static int16_t At(int t, int obs) {
    return t == 0 ? DataScore(Model, obs) : DataComponent(Model, t, obs);
  }
};

TEST_F(ComputeDataTest, WorkedExampleScoresAndComponents) {
  BuildWorkedExample();
  SetEstimates({60, 4, -1, 2, 1, 0, 3, -1, 0, 2, 1, 0, 0, -1, 0, 2, 0, 0});
  const int want[18][7] = {
      {71, 60, 4, 2, 1, 3, 1},    {64, 60, -1, 2, 0, 3, 0},   {60, 60, -3, 2, -1, 3, -1},
      {66, 60, 4, 2, 1, -1, 0},   {62, 60, -1, 2, 0, -1, 2},  {55, 60, -3, 2, -1, -1, -2},
      {64, 60, 4, 2, 1, -2, -1},  {57, 60, -1, 2, 0, -2, -2}, {59, 60, -3, 2, -1, -2, 3},
      {61, 60, 4, -2, -1, 0, 0},  {57, 60, -1, -2, 0, 0, 0},  {56, 60, -3, -2, 1, 0, 0},
      {62, 60, 4, -2, -1, 2, -1}, {59, 60, -1, -2, 0, 2, 0},  {59, 60, -3, -2, 1, 2, 1},
      {60, 60, 4, -2, -1, -2, 1}, {55, 60, -1, -2, 0, -2, 0}, {53, 60, -3, -2, 1, -2, -1},
  };
  const int row_before = console().WhereY();
  ASSERT_TRUE(ComputeData(Model, ::Run));
  EXPECT_TRUE(Model.DataReady);
  for (int obs = 1; obs <= 18; ++obs) {
    for (int t = 0; t <= 6; ++t) {
      EXPECT_EQ(At(t, obs), want[obs - 1][t]) << "obs " << obs << " term " << t;
    }
  }
  EXPECT_EQ(Model.TermSS[0], 65134);
  // Three dots after observations 5, 10 and 15; the line is left open.
  EXPECT_EQ(Row(row_before), "Computing data .....");
  EXPECT_EQ(console().WhereY(), row_before);
  // New values leave the table stale until the next computation.
  ChooseRandomEstimates(Model, Seeds);
  EXPECT_FALSE(Model.DataReady);
}

TEST_F(ComputeDataTest, DotsAfterEveryFifthObservation) {
  struct Case {
    int16_t S;  // no factors: N = S
    const char* row;
  };
  const Case cases[] = {{4, "Computing data .."},
                        {5, "Computing data ..."},
                        {10, "Computing data ...."},
                        {14, "Computing data ...."}};
  for (const auto& c : cases) {
    Keys("");
    BuildDesign(0, 0, c.S, {});
    const int row = console().WhereY();
    ASSERT_TRUE(ComputeData(Model, ::Run));
    EXPECT_EQ(Row(row), c.row) << "N = " << c.S;
  }
}

TEST_F(ComputeDataTest, DecompositionInvariantsOnRandomData) {
  struct Case {
    int16_t W, B, S;
    std::vector<int16_t> levels;
  };
  const std::vector<Case> cases = {
      {1, 1, 3, {3, 2}}, {2, 1, 2, {2, 3, 2}}, {0, 2, 4, {3, 3}}, {2, 2, 1, {2, 3, 2, 2}}};
  for (const auto& c : cases) {
    BuildDesign(c.W, c.B, c.S, c.levels);
    SetRandomSeeds(Seeds, c.W + 10, c.B + 20, c.S + 30);
    ChooseRandomEstimates(Model, Seeds);
    ASSERT_TRUE(ComputeData(Model, ::Run));
    const int N = Model.NumObs, T = Model.NumTerms;
    double sum_of_terms = 0;
    for (int t = 1; t <= T; ++t) {
      double column_ss = 0;
      for (int obs = 1; obs <= N; ++obs) column_ss += static_cast<double>(At(t, obs)) * At(t, obs);
      EXPECT_EQ(column_ss, Model.TermSS[t]) << "term " << t;
      sum_of_terms += Model.TermSS[t];
      if (Model.TermDf[t] == 0) {
        for (int obs = 1; obs <= N; ++obs) EXPECT_EQ(At(t, obs), 0);
      }
    }
    EXPECT_EQ(sum_of_terms, Model.TermSS[0]);
    double total = 0;
    for (int obs = 1; obs <= N; ++obs) {
      int score = 0;
      for (int t = 1; t <= T; ++t) score += At(t, obs);
      EXPECT_EQ(At(0, obs), score) << "obs " << obs;
      EXPECT_EQ(At(1, obs), Model.Estimates[1]);
      total += static_cast<double>(At(0, obs)) * At(0, obs);
    }
    EXPECT_EQ(total, Model.TermSS[0]);
  }
}

TEST_F(ComputeDataTest, AllZeroEstimatesGiveZeroScores) {
  BuildDesign(2, 1, 2, {2, 3, 2});
  ASSERT_TRUE(ComputeData(Model, ::Run));
  for (int obs = 1; obs <= Model.NumObs; ++obs) EXPECT_EQ(At(0, obs), 0);
  EXPECT_EQ(Model.TermSS[0], 0);
}

TEST_F(ComputeDataTest, RefusesValuesOutsideSixteenBitsAndAcceptsTheLimits) {
  // One within factor with 100 levels, two subjects: N = 200. The last level's
  // component is minus the sum of the 99 values of the other levels.
  struct Case {
    const char* what;
    int grand_mean, a_value, subject_value;
    bool accepted;
  };
  const Case cases[] = {
      {"last level reaches -32769", 0, 331, 0, false},  // -99 x 331 = -32769
      {"last level exactly -32769 + 99 = -32670", 0, 330, 0, true},
      {"score 32767 + 1 at level 1", 32767, 1, 0, false},
      {"score exactly 32767", 32766, 1, 0, true},
      {"score exactly -32768", -32767, -1, 0, true},
      {"score -32769 from fitting components", -32768, 0, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    BuildDesign(1, 0, 2, {100});
    Model.Estimates[1] = static_cast<int16_t>(c.grand_mean);
    for (int j = 2; j <= 100; ++j) Model.Estimates[j] = static_cast<int16_t>(c.a_value);
    Model.Estimates[101] = static_cast<int16_t>(c.subject_value);  // the subject term S
    EXPECT_EQ(ComputeData(Model, ::Run), c.accepted);
    EXPECT_EQ(Model.DataReady, c.accepted);
    if (c.accepted) {
      for (int obs = 1; obs <= Model.NumObs; ++obs) {
        int64_t sum = 0;
        for (int t = 1; t <= Model.NumTerms; ++t) sum += At(t, obs);
        EXPECT_EQ(At(0, obs), sum);
      }
    }
  }
}

TEST_F(ComputeDataTest, LargeFactorWithLargeTeacherValuesIsRefused) {
  BuildDesign(1, 1, 3, {400, 2});
  for (int j = 1; j <= Model.NumObs; ++j) Model.Estimates[j] = 200;
  EXPECT_FALSE(ComputeData(Model, ::Run));
  EXPECT_FALSE(Model.DataReady);
}

// The reference: every row of the matrix formed whole and multiplied by the
// values, the sums of squares summed observation by observation in order.
struct MatrixProduct {
  std::vector<std::vector<int64_t>> component;  // [t][obs]
  std::vector<int64_t> score;                   // [obs]
  std::vector<double> ss;                       // [t], 0 the total
  bool fits = true;
};

MatrixProduct ByMatrixProduct() {
  const int N = Model.NumObs, T = Model.NumTerms;
  MatrixProduct m;
  m.component.assign(static_cast<size_t>(T) + 1, std::vector<int64_t>(static_cast<size_t>(N) + 1));
  m.score.assign(static_cast<size_t>(N) + 1, 0);
  m.ss.assign(static_cast<size_t>(T) + 1, 0.0);
  std::vector<int16_t> row(static_cast<size_t>(N) + 1);
  auto fits16 = [](int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; };
  for (int obs = 1; obs <= N; ++obs) {
    FormDecompRow(Model, obs, row.data());
    int64_t score = 0;
    for (int t = 1; t <= T; ++t) {
      int64_t c = 0;
      for (int j = Model.TermStart[t]; j < Model.TermStart[t] + Model.TermDf[t]; ++j) {
        c += int64_t{row[static_cast<size_t>(j)]} * Model.Estimates[j];
      }
      m.component[static_cast<size_t>(t)][static_cast<size_t>(obs)] = c;
      m.ss[static_cast<size_t>(t)] += static_cast<double>(c) * static_cast<double>(c);
      m.fits = m.fits && fits16(c);
      score += c;
    }
    m.score[static_cast<size_t>(obs)] = score;
    m.ss[0] += static_cast<double>(score) * static_cast<double>(score);
    m.fits = m.fits && fits16(score);
  }
  return m;
}

TEST_F(ComputeDataTest, MatchesTheMatrixProductOnRandomDesigns) {
  struct Case {
    int16_t W, B, S;
    std::vector<int16_t> levels;
    int lo, hi;  // range of the values
  };
  std::vector<Case> cases = {
      // The last level of A has an effect near -(2999 x 32767), whose square
      // passes 2^53 in the first group already: the sum of squares of A then
      // depends on the order of summation, observation order being the rule.
      {1, 1, 1, {3000, 2}, 32000, 32767},
      {0, 0, 5, {}, -32768, 32767},
      {2, 2, 1, {3, 2, 2, 4}, -32768, 32767},
  };
  std::mt19937 gen(1103);
  while (cases.size() < 40) {
    Case c;
    c.W = static_cast<int16_t>(std::uniform_int_distribution<int>(0, 3)(gen));
    c.B = static_cast<int16_t>(std::uniform_int_distribution<int>(0, 3)(gen));
    c.S = static_cast<int16_t>(std::uniform_int_distribution<int>(1, 4)(gen));
    int n = c.S;
    for (int k = 0; k < c.W + c.B; ++k) {
      c.levels.push_back(static_cast<int16_t>(std::uniform_int_distribution<int>(2, 5)(gen)));
      n *= c.levels.back();
    }
    if (n > 400) continue;
    // Small values as Student mode draws them, or any 16-bit values.
    const bool small = std::uniform_int_distribution<int>(0, 1)(gen) == 0;
    c.lo = small ? -20 : -32768;
    c.hi = small ? 100 : 32767;
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "W=" << c.W << " B=" << c.B << " S=" << c.S << " values "
                                      << c.lo << ".." << c.hi);
    BuildDesign(c.W, c.B, c.S, c.levels);
    const int N = Model.NumObs, T = Model.NumTerms;
    std::uniform_int_distribution<int> value(c.lo, c.hi);
    for (int j = 1; j <= N; ++j) Model.Estimates[j] = static_cast<int16_t>(value(gen));
    const MatrixProduct want = ByMatrixProduct();

    EXPECT_EQ(ComputeData(Model, ::Run), want.fits);
    int mismatches = 0;
    for (int obs = 1; obs <= N; ++obs) {
      for (int t = 0; t <= T; ++t) {
        const int64_t v = t == 0 ? want.score[static_cast<size_t>(obs)]
                                 : want.component[static_cast<size_t>(t)][static_cast<size_t>(obs)];
        // A value outside 16 bits is stored as 0 (the data set is refused).
        const int64_t stored = v >= INT16_MIN && v <= INT16_MAX ? v : 0;
        if (At(t, obs) != stored && ++mismatches <= 5) {
          ADD_FAILURE() << "obs " << obs << " term " << t << ": " << At(t, obs) << ", want "
                        << stored;
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
    // A whole row at once, as the decomposition report reads it.
    std::vector<int16_t> row(static_cast<size_t>(T) + 1);
    for (int obs = 1; obs <= N; ++obs) {
      DecompositionRow(Model, obs, row.data());
      for (int t = 0; t <= T; ++t) {
        if (row[static_cast<size_t>(t)] != At(t, obs) && ++mismatches <= 5) {
          ADD_FAILURE() << "row of obs " << obs << " term " << t << ": "
                        << row[static_cast<size_t>(t)] << ", want " << At(t, obs);
        }
      }
    }
    EXPECT_EQ(mismatches, 0);
    for (int t = 0; t <= T; ++t) {
      EXPECT_EQ(Model.TermSS[t], want.ss[static_cast<size_t>(t)]) << "term " << t;
    }
    // Each term's sum of squares on its own, as the editor asks for it.
    for (int t = 1; t <= T; ++t) {
      Model.TermSS[t] = -1;
      ComputeTermSS(Model, t);
      EXPECT_EQ(Model.TermSS[t], want.ss[static_cast<size_t>(t)]) << "term " << t << " alone";
    }
  }
}

}  // namespace
