// The follow-up tests on the worked example of the effect sizes against
// their values by hand (A within, B between: pooled error and Satterthwaite
// df for B at a level of A), the order of the rows, the adjustments over
// each family, and the designs whose rows have no test. emmeans itself
// checks every value on many designs in tests/documents/check_followup.R.
#include "data/followup_tests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/compute_data.h"
#include "data/effects_fixture.h"
#include "model/model_state.h"
#include "settings/run_settings.h"
#include "units/ustatfun.h"

namespace {

void ExpectRel(double got, double want, const char* what) {
  EXPECT_NEAR(got, want, 1e-12 * std::fabs(want)) << what;
}

const FollowupRow* Find(const std::vector<FollowupRow>& rows, FollowupFamily family, int factor,
                        int by_factor, int by_level, int level1, int level2) {
  for (const FollowupRow& r : rows) {
    if (r.family == family && r.factor == factor && r.by_factor == by_factor &&
        r.by_level == by_level && r.level1 == level1 && r.level2 == level2)
      return &r;
  }
  return nullptr;
}

}  // namespace

class FollowupTestsTest : public ConsoleTest {};

// The cell means of the example: B1 61 50 48, B2 51 46 44 (A1..A3); A's
// means 56 48 46, B's 53 47. MS of S(B) 126 / 6 = 21, of AS(B) 82 / 12.
TEST_F(FollowupTestsTest, WorkedExampleByHand) {
  BuildEffectsExample();
  const std::vector<FollowupRow> rows = ComputeFollowupTests(Model, 1.0);
  const double ms_as = 82.0 / 12, ms_s = 21.0;

  const FollowupRow* a12 = Find(rows, FollowupFamily::kPairwise, 1, 0, 0, 1, 2);
  ASSERT_NE(a12, nullptr);
  ExpectRel(a12->estimate, 8.0, "A1 - A2");
  ExpectRel(a12->se, std::sqrt(2 * ms_as / 8), "se against AS(B), 8 scores a mean");
  ExpectRel(a12->df2, 12.0, "df of AS(B)");
  ExpectRel(a12->statistic, 8.0 / std::sqrt(2 * ms_as / 8), "t");
  ExpectRel(a12->p, FUpperTail(a12->statistic * a12->statistic, 1, 12), "two-sided p");

  const FollowupRow* b12 = Find(rows, FollowupFamily::kPairwise, 2, 0, 0, 1, 2);
  ASSERT_NE(b12, nullptr);
  ExpectRel(b12->estimate, 6.0, "B1 - B2");
  ExpectRel(b12->se, std::sqrt(2 * ms_s / 12), "se against S(B)");
  ExpectRel(b12->df2, 6.0, "df of S(B)");
  ASSERT_TRUE(b12->p_tukey.has_value() || !FollowupHasTukey());
  if (b12->p_tukey) ExpectRel(*b12->p_tukey, b12->p, "one pair: Tukey is the unadjusted p");

  // A at B1: B is between, so A and AB share AS(B): its MS and df.
  const FollowupRow* a_at_b1 = Find(rows, FollowupFamily::kSimple, 1, 2, 1, 0, 0);
  ASSERT_NE(a_at_b1, nullptr);
  EXPECT_EQ(a_at_b1->df1, 2);
  ExpectRel(a_at_b1->df2, 12.0, "df of A at B1");
  ExpectRel(a_at_b1->statistic, (392.0 / 2) / ms_as, "F of A at B1: SS 4 (8^2 + 3^2 + 5^2)");
  const FollowupRow* a13_at_b1 = Find(rows, FollowupFamily::kSimplePairwise, 1, 2, 1, 1, 3);
  ASSERT_NE(a13_at_b1, nullptr);
  ExpectRel(a13_at_b1->estimate, 13.0, "A1 - A3 at B1");
  ExpectRel(a13_at_b1->se, std::sqrt(2 * ms_as / 4), "se at B1");

  // B at A1: the parts 21 / 3 of S(B) and 2 (82 / 12) / 3 of AS(B), pooled
  // 104 / 9 on Satterthwaite's 129792 / 9619 df.
  const FollowupRow* b_at_a1 = Find(rows, FollowupFamily::kSimple, 2, 1, 1, 0, 0);
  ASSERT_NE(b_at_a1, nullptr);
  EXPECT_EQ(b_at_a1->df1, 1);
  ExpectRel(b_at_a1->df2, 129792.0 / 9619, "Satterthwaite df");
  ExpectRel(b_at_a1->statistic, 200.0 / (104.0 / 9), "F of B at A1: SS 4 (5^2 + 5^2)");
  ExpectRel(b_at_a1->p, FUpperTail(b_at_a1->statistic, 1, 129792.0 / 9619), "p of B at A1");
  const FollowupRow* b12_at_a1 = Find(rows, FollowupFamily::kSimplePairwise, 2, 1, 1, 1, 2);
  ASSERT_NE(b12_at_a1, nullptr);
  ExpectRel(b12_at_a1->estimate, 10.0, "B1 - B2 at A1");
  ExpectRel(b12_at_a1->se, std::sqrt(2 * (104.0 / 9) / 4), "pooled se");
  ExpectRel(b12_at_a1->statistic * b12_at_a1->statistic, b_at_a1->statistic,
            "one pair: t squared is the simple effect's F");
}

// Main effects first (3 pairs of A, 1 of B), then A at B1, B2 (a simple row
// and 3 pairs each), then B at A1..A3 (a simple row and 1 pair each).
TEST_F(FollowupTestsTest, RowsInOrder) {
  BuildEffectsExample();
  const std::vector<FollowupRow> rows = ComputeFollowupTests(Model, 1.0);
  struct Want {
    FollowupFamily family;
    int factor, by_factor, by_level, level1, level2;
  };
  using enum FollowupFamily;
  const Want want[] = {
      {kPairwise, 1, 0, 0, 1, 2},       {kPairwise, 1, 0, 0, 1, 3},
      {kPairwise, 1, 0, 0, 2, 3},       {kPairwise, 2, 0, 0, 1, 2},
      {kSimple, 1, 2, 1, 0, 0},         {kSimplePairwise, 1, 2, 1, 1, 2},
      {kSimplePairwise, 1, 2, 1, 1, 3}, {kSimplePairwise, 1, 2, 1, 2, 3},
      {kSimple, 1, 2, 2, 0, 0},         {kSimplePairwise, 1, 2, 2, 1, 2},
      {kSimplePairwise, 1, 2, 2, 1, 3}, {kSimplePairwise, 1, 2, 2, 2, 3},
      {kSimple, 2, 1, 1, 0, 0},         {kSimplePairwise, 2, 1, 1, 1, 2},
      {kSimple, 2, 1, 2, 0, 0},         {kSimplePairwise, 2, 1, 2, 1, 2},
      {kSimple, 2, 1, 3, 0, 0},         {kSimplePairwise, 2, 1, 3, 1, 2},
  };
  ASSERT_EQ(rows.size(), std::size(want));
  for (size_t i = 0; i < rows.size(); ++i) {
    const Want& w = want[i];
    const FollowupRow& r = rows[i];
    EXPECT_TRUE(r.family == w.family && r.factor == w.factor && r.by_factor == w.by_factor &&
                r.by_level == w.by_level && r.level1 == w.level1 && r.level2 == w.level2)
        << "row " << i;
  }
}

// Holm and Bonferroni over each family of three pairs: Bonferroni is 3 p
// (at most 1); Holm multiplies the sorted p by 3, 2, 1 and keeps them
// increasing; Tukey's p lies between the unadjusted and Bonferroni's.
TEST_F(FollowupTestsTest, AdjustmentsOverEachFamily) {
  BuildEffectsExample();
  const std::vector<FollowupRow> rows = ComputeFollowupTests(Model, 1.0);
  for (size_t first : {size_t{0}, size_t{5}, size_t{9}}) {  // A; A at B1; A at B2
    std::vector<const FollowupRow*> family = {&rows[first], &rows[first + 1], &rows[first + 2]};
    std::sort(family.begin(), family.end(),
              [](const FollowupRow* x, const FollowupRow* y) { return x->p < y->p; });
    double running = 0.0;
    for (size_t i = 0; i < 3; ++i) {
      const FollowupRow& r = *family[i];
      ExpectRel(r.p_bonferroni, std::min(1.0, 3 * r.p), "Bonferroni");
      running = std::max(running, std::min(1.0, static_cast<double>(3 - i) * r.p));
      ExpectRel(r.p_holm, running, "Holm");
      if (r.p_tukey) {
        EXPECT_GT(*r.p_tukey, r.p);
        EXPECT_LT(*r.p_tukey, r.p_bonferroni);
      }
    }
  }
}

// One subject per group: every error term has 0 df, so no row has a test
// but the differences keep their estimates. Without subject effects the
// error terms have df but no variation: no test either.
TEST_F(FollowupTestsTest, NoTestWithoutErrorDfOrVariation) {
  BuildReportDesign(1, 1, 1, {3, 2});
  SetParameters({50, 6, -2, 3, 2, -1});
  std::vector<FollowupRow> rows = ComputeFollowupTests(Model, 1.0);
  ASSERT_FALSE(rows.empty());
  for (const FollowupRow& r : rows) EXPECT_EQ(r.no_test, FollowupNoTest::kNoDf);
  ExpectRel(rows[0].estimate, 8.0, "A1 - A2: 6 - (-2)");

  BuildEffectsExample();
  for (int j = Model.TermStart[Model.NumFixedTerms + 1]; j <= Model.NumObs; ++j)
    Model.Estimates[j] = 0;
  ASSERT_TRUE(ComputeData(Model, ::Run));
  rows = ComputeFollowupTests(Model, 1.0);
  for (const FollowupRow& r : rows) EXPECT_EQ(r.no_test, FollowupNoTest::kNoVariation);
}

// Scores stored with one decimal: the values are in the printed units.
TEST_F(FollowupTestsTest, PrintedUnits) {
  BuildEffectsExample();
  const std::vector<FollowupRow> whole = ComputeFollowupTests(Model, 1.0);
  const std::vector<FollowupRow> tenths = ComputeFollowupTests(Model, 10.0);
  ASSERT_EQ(whole.size(), tenths.size());
  for (size_t i = 0; i < whole.size(); ++i) {
    ExpectRel(tenths[i].estimate, whole[i].estimate / 10, "estimate");
    ExpectRel(tenths[i].se, whole[i].se / 10, "se");
    ExpectRel(tenths[i].statistic, whole[i].statistic, "t and F do not change");
    ExpectRel(tenths[i].df2, whole[i].df2, "df");
  }
}
