// The follow-up tests on the univariate model with error strata.
//
// Means. The design is balanced: every fixed cell (a within cell of a group)
// holds S observations, one per subject. A mean of a level of factor A, or of
// a pair of levels of A and B, averages the observations at that level, which
// is the equally weighted average of the cell means that emmeans forms. A
// difference of two means is formed from integer sums of the stored scores
// and divided once.
//
// Error terms. The model is the one aov fits with Error(subject / within):
// each subject term is a stratum whose residual mean square MS_e estimates
// the variance of every fixed term it is the error term of (ErrorTerm: the
// subject term crossed with the fixed term's within factors). emmeans
// estimates each fixed coefficient in its own stratum, so the variance of a
// contrast c of the cell means is the sum over the fixed terms t of
// MS_e(t) times the squared length of c's projection on term t, for c
// written as a weight per observation. Each stratum s so contributes a part
// v_s, and the df are Satterthwaite's,
//   df = (sum_s v_s)^2 / sum_s (v_s^2 / df_s),
// which is df_s itself when one stratum holds the whole variance.
//
// A pair of A's marginal means (n = N / L_A observations each) projects on
// term A alone:
//   var = 2 MS_e(A) / n,   df = df_e(A),   t = estimate / se.
// A pair of A's means at level b of B (n = N / (L_A L_B) observations each)
// projects on A with squared length 2 / (n L_B) and on AB with
// 2 (L_B - 1) / (n L_B), and on no other term (the weights are constant over
// the other factors and sum to 0 over A):
//   v_A  = MS_e(A) / L_B,   v_AB = (L_B - 1) MS_e(AB) / L_B,
//   var = 2 (v_A + v_AB) / n, the pooled error P = v_A + v_AB,
// with Satterthwaite's df over the two strata. When B is a between factor,
// A and AB have the same within part and so the same error term: the two
// parts are one stratum's and df is its df. Every row of the joint test of
// A at level b has this same split, so joint_tests' F of the simple main
// effect is
//   F = (SS of A at b / (L_A - 1)) / P,  SS of A at b = n sum_a (m_ab - m_b)^2,
// on L_A - 1 and the same Satterthwaite df.
//
// p values. t's p is two-sided, F's the upper tail (FUpperTail, fractional df
// allowed). Each adjustment is over a family: the L (L - 1) / 2 pairs of one
// main effect, or those of one factor at one level of another. Tukey's p is
// the upper tail of the studentized range of L means at q = sqrt(2) |t| on
// the row's df rounded to 7 significant digits (emmeans rounds the df with
// zapsmall before it calls ptukey, so a Satterthwaite df of 23.9600000003
// is taken as 23.96); a family of one pair (L = 2) keeps the unadjusted p,
// as emmeans does, which is the same value without ptukey's quadrature
// error. Bonferroni's is min(1, m p) for a family of m pairs; Holm's the
// running maximum of min(1, (m - i + 1) p_(i)) over the sorted p.
//
// No test. With one subject per group every subject term has 0 df (every
// stratum's df is a multiple of NumGroups (S - 1)): the rows keep their
// estimates and have no test, as the ANOVA table prints no F there. When
// the strata a row takes have no variation at all its standard error is 0:
// no test either.
#include "data/followup_tests.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numeric>

#include "data/f_tests.h"
#include "model/decomp_matrix.h"
#include "units/studentized_range.h"
#include "units/ustatfun.h"

namespace {

// Fixed term of the factors in `mask` (bit k - 1: factor k); its error term
// (ErrorTerm) is the subject term crossed with the mask's within part.
int FixedTerm(uint32_t mask) { return static_cast<int>(mask) + 1; }

// One stratum's share of a variance: the error term, MS_e times the weight.
struct Part {
  int error = 0;
  double weight = 0.0;
};

// The variance sum_s v_s and Satterthwaite's df of the parts, the parts of
// one error term added first; scale turns stored SS into printed units.
struct Pooled {
  double variance = 0.0;
  double df = 0.0;
  FollowupNoTest no_test = FollowupNoTest::kNone;
  int errors[2] = {0, 0};  ///< the distinct error terms, ascending
};

Pooled PoolParts(const ModelState& model, std::vector<Part> parts, double ss_divisor) {
  Pooled pooled;
  std::sort(parts.begin(), parts.end(),
            [](const Part& a, const Part& b) { return a.error < b.error; });
  double sum = 0.0, denominator = 0.0;
  for (size_t i = 0; i < parts.size();) {
    const int e = parts[i].error;
    double weight = 0.0;
    for (; i < parts.size() && parts[i].error == e; ++i) weight += parts[i].weight;
    pooled.errors[pooled.errors[0] ? 1 : 0] = e;
    const int df = model.TermDf[e];
    if (df <= 0) {
      pooled.no_test = FollowupNoTest::kNoDf;
      continue;
    }
    const double v = weight * (model.TermSS[e] / ss_divisor) / df;
    sum += v;
    denominator += v * v / df;
  }
  if (pooled.no_test == FollowupNoTest::kNoDf) return pooled;
  if (!(sum > 0.0)) {
    pooled.no_test = FollowupNoTest::kNoVariation;
    return pooled;
  }
  pooled.variance = sum;
  pooled.df = sum * sum / denominator;
  return pooled;
}

// The factor levels of every fixed cell: cell g * WithinCells + w (w the
// within cell, first within factor fastest; g the group, first between
// factor fastest), and the integer sum of its S scores.
struct Cells {
  std::vector<std::array<int16_t, kMaxFactors + 1>> level;
  std::vector<int64_t> sum;
};

Cells FormCells(const ModelState& model) {
  const int F = model.NumFactors;
  const int32_t within = model.WithinCells, groups = model.NumGroups, S = model.SubjectsPerGroup;
  Cells cells;
  cells.level.resize(static_cast<size_t>(within) * static_cast<size_t>(groups));
  cells.sum.assign(cells.level.size(), 0);
  for (int32_t g = 0; g < groups; ++g) {
    for (int32_t w = 0; w < within; ++w) {
      auto& at =
          cells
              .level[static_cast<size_t>(g) * static_cast<size_t>(within) + static_cast<size_t>(w)];
      const ObservationLevels levels = LevelsOfObservation(model, g * S * within + w + 1);
      for (int k = 1; k <= F; ++k)
        at[static_cast<size_t>(k)] = static_cast<int16_t>(levels.level[k]);
    }
  }
  for (int32_t g = 0; g < groups; ++g) {
    for (int32_t s = 0; s < S; ++s) {
      const int32_t first = (g * S + s) * within + 1;  // the subject's first observation
      for (int32_t w = 0; w < within; ++w) {
        cells.sum[static_cast<size_t>(g) * static_cast<size_t>(within) + static_cast<size_t>(w)] +=
            model.Scores[first + w];
      }
    }
  }
  return cells;
}

// The sums of the scores at each level of factor j (by = 0) or at each pair
// of levels of j and by (index (level_j - 1) * L_by + level_by - 1).
std::vector<int64_t> LevelSums(const ModelState& model, const Cells& cells, int j, int by) {
  const int L_by = by ? model.Levels[by] : 1;
  std::vector<int64_t> sums(static_cast<size_t>(model.Levels[j]) * static_cast<size_t>(L_by), 0);
  for (size_t c = 0; c < cells.sum.size(); ++c) {
    const auto& at = cells.level[c];
    const int b = by ? at[static_cast<size_t>(by)] - 1 : 0;
    sums[static_cast<size_t>((at[static_cast<size_t>(j)] - 1) * L_by + b)] += cells.sum[c];
  }
  return sums;
}

// A df rounded as R's zapsmall(df) rounds it: to 7 - log10(df) decimals,
// that number rounded to a whole one (R's round takes digits so).
double ZapSmall(double df) {
  const int digits = std::max(0, static_cast<int>(std::floor(7.0 - std::log10(df) + 0.5)));
  const double scale = std::pow(10.0, digits);
  return std::nearbyint(df * scale) / scale;
}

// The pairs of a family: a row per pair of levels 1 - 2, 1 - 3, ..., with
// estimate, t, p and the three adjustments over the family. `sum` gives the
// sum of level a's n observations.
template <class SumOf>
void AddPairs(std::vector<FollowupRow>& rows, FollowupRow base, int L, SumOf sum, double n,
              double value_divisor, const Pooled& pooled) {
  const size_t first = rows.size();
  for (int a = 1; a <= L; ++a) {
    for (int b = a + 1; b <= L; ++b) {
      FollowupRow row = base;
      row.level1 = a;
      row.level2 = b;
      row.estimate = static_cast<double>(sum(a) - sum(b)) / (n * value_divisor);
      row.no_test = pooled.no_test;
      row.error_term = pooled.errors[0];
      row.error_term2 = pooled.errors[1];
      if (pooled.no_test == FollowupNoTest::kNone) {
        row.se = std::sqrt(2.0 * pooled.variance / n);
        row.df2 = pooled.df;
        row.statistic = row.estimate / row.se;
        row.p = FUpperTail(static_cast<long double>(row.statistic) * row.statistic, 1.0L, row.df2);
        row.p_tukey = L == 2 ? std::optional<double>(row.p)
                             : StudentizedRangeUpperTail(std::sqrt(2.0) * std::fabs(row.statistic),
                                                         L, ZapSmall(row.df2));
      }
      rows.push_back(row);
    }
  }
  if (pooled.no_test != FollowupNoTest::kNone) return;
  const size_t m = rows.size() - first;
  std::vector<size_t> order(m);
  std::iota(order.begin(), order.end(), first);
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t x, size_t y) { return rows[x].p < rows[y].p; });
  double running = 0.0;
  for (size_t i = 0; i < m; ++i) {
    FollowupRow& row = rows[order[i]];
    running = std::max(running, std::min(1.0, static_cast<double>(m - i) * row.p));
    row.p_holm = running;
  }
  for (size_t i = first; i < rows.size(); ++i) {
    rows[i].p_bonferroni = std::min(1.0, static_cast<double>(m) * rows[i].p);
  }
}

// The simple main effect of factor j at each level of factor k, each
// followed by its pairs.
void AddSimpleEffects(std::vector<FollowupRow>& rows, const ModelState& model, const Cells& cells,
                      int j, int k, double value_divisor) {
  const int Lj = model.Levels[j], Lk = model.Levels[k];
  const double ss_divisor = value_divisor * value_divisor;
  const std::vector<int64_t> sums = LevelSums(model, cells, j, k);
  const double n = static_cast<double>(model.NumObs) / (static_cast<double>(Lj) * Lk);
  const int term_j = FixedTerm(1u << (j - 1));
  const int term_jk = FixedTerm((1u << (j - 1)) | (1u << (k - 1)));
  const Pooled pooled = PoolParts(model,
                                  {{ErrorTerm(model, term_j), 1.0 / Lk},
                                   {ErrorTerm(model, term_jk), static_cast<double>(Lk - 1) / Lk}},
                                  ss_divisor);
  for (int b = 1; b <= Lk; ++b) {
    auto sum = [&](int a) { return sums[static_cast<size_t>((a - 1) * Lk + b - 1)]; };
    FollowupRow simple;
    simple.family = FollowupFamily::kSimple;
    simple.factor = j;
    simple.by_factor = k;
    simple.by_level = b;
    simple.df1 = Lj - 1;
    simple.no_test = pooled.no_test;
    simple.error_term = pooled.errors[0];
    simple.error_term2 = pooled.errors[1];
    if (pooled.no_test == FollowupNoTest::kNone) {
      // n sum_a (m_ab - m_b)^2 with m_ab = sum(a) / (n V): the sums'
      // deviations scaled once.
      long double total = 0.0L;
      for (int a = 1; a <= Lj; ++a) total += sum(a);
      long double squares = 0.0L;
      for (int a = 1; a <= Lj; ++a) {
        const long double d = static_cast<long double>(sum(a)) - total / Lj;
        squares += d * d;
      }
      const long double ss = squares / (static_cast<long double>(n) * ss_divisor);
      simple.statistic = static_cast<double>(ss / (Lj - 1) / pooled.variance);
      simple.df2 = pooled.df;
      simple.p = FUpperTail(simple.statistic, simple.df1, simple.df2);
    }
    rows.push_back(simple);
    FollowupRow base = simple;
    base.family = FollowupFamily::kSimplePairwise;
    base.df1 = 0;
    base.statistic = 0.0;
    base.p = 1.0;
    AddPairs(rows, base, Lj, sum, n, value_divisor, pooled);
  }
}

}  // namespace

bool FollowupHasTukey() { return StudentizedRangeUpperTail(1.0, 2, 10.0).has_value(); }

std::vector<FollowupRow> ComputeFollowupTests(const ModelState& model, double value_divisor) {
  std::vector<FollowupRow> rows;
  const int F = model.NumFactors;
  const Cells cells = FormCells(model);
  const double ss_divisor = value_divisor * value_divisor;
  for (int j = 1; j <= F; ++j) {
    const std::vector<int64_t> sums = LevelSums(model, cells, j, 0);
    const int L = model.Levels[j];
    const Pooled pooled =
        PoolParts(model, {{ErrorTerm(model, FixedTerm(1u << (j - 1))), 1.0}}, ss_divisor);
    FollowupRow base;
    base.factor = j;
    AddPairs(
        rows, base, L, [&](int a) { return sums[static_cast<size_t>(a - 1)]; },
        static_cast<double>(model.NumObs) / L, value_divisor, pooled);
  }
  // Two-factor interactions in term order: the masks with two bits, ascending.
  for (uint32_t mask = 1; mask < (1u << F); ++mask) {
    if (std::popcount(mask) != 2) continue;
    const int j = std::countr_zero(mask) + 1;
    const int k = 32 - std::countl_zero(mask);
    AddSimpleEffects(rows, model, cells, j, k, value_divisor);
    AddSimpleEffects(rows, model, cells, k, j, value_divisor);
  }
  return rows;
}
