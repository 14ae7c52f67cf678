// The decomposition matrix: the worked example whole, and every entry of
// many small designs checked against the definition of the effect codes.
#include "model/decomp_matrix.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/model_fixture.h"
#include "model/model_state.h"
#include "test_support.h"

namespace {

class DecompMatrixTest : public ConsoleTest {};

// The matrix as text, from the rows as they are formed whole.
std::string MatrixText() {
  std::ostringstream out;
  std::vector<int16_t> row(static_cast<size_t>(Model.NumObs) + 1);
  for (int obs = 1; obs <= Model.NumObs; ++obs) {
    FormDecompRow(Model, obs, row.data());
    for (int col = 1; col <= Model.NumObs; ++col) {
      out << (col > 1 ? " " : "") << row[static_cast<size_t>(col)];
    }
    out << "\n";
  }
  return out.str();
}

TEST_F(DecompMatrixTest, WorkedExampleWhole) {
  BuildWorkedExample();
  // Columns: u | A1 A2 | B1 | AB AB | S1..S4 of S(B) | 8 of AS(B).
  const std::string expected =
      "1 1 0 1 1 0 1 0 0 0 1 0 0 0 0 0 0 0\n"
      "1 0 1 1 0 1 1 0 0 0 0 0 0 0 1 0 0 0\n"
      "1 -1 -1 1 -1 -1 1 0 0 0 -1 0 0 0 -1 0 0 0\n"
      "1 1 0 1 1 0 0 1 0 0 0 1 0 0 0 0 0 0\n"
      "1 0 1 1 0 1 0 1 0 0 0 0 0 0 0 1 0 0\n"
      "1 -1 -1 1 -1 -1 0 1 0 0 0 -1 0 0 0 -1 0 0\n"
      "1 1 0 1 1 0 -1 -1 0 0 -1 -1 0 0 0 0 0 0\n"
      "1 0 1 1 0 1 -1 -1 0 0 0 0 0 0 -1 -1 0 0\n"
      "1 -1 -1 1 -1 -1 -1 -1 0 0 1 1 0 0 1 1 0 0\n"
      "1 1 0 -1 -1 0 0 0 1 0 0 0 1 0 0 0 0 0\n"
      "1 0 1 -1 0 -1 0 0 1 0 0 0 0 0 0 0 1 0\n"
      "1 -1 -1 -1 1 1 0 0 1 0 0 0 -1 0 0 0 -1 0\n"
      "1 1 0 -1 -1 0 0 0 0 1 0 0 0 1 0 0 0 0\n"
      "1 0 1 -1 0 -1 0 0 0 1 0 0 0 0 0 0 0 1\n"
      "1 -1 -1 -1 1 1 0 0 0 1 0 0 0 -1 0 0 0 -1\n"
      "1 1 0 -1 -1 0 0 0 -1 -1 0 0 -1 -1 0 0 0 0\n"
      "1 0 1 -1 0 -1 0 0 -1 -1 0 0 0 0 0 0 -1 -1\n"
      "1 -1 -1 -1 1 1 0 0 -1 -1 0 0 1 1 0 0 1 1\n";
  EXPECT_EQ(MatrixText(), expected);
}

// The definition, entry by entry. Observation obs has, with the first within
// factor fastest, then the subject, then the between factors, the levels a_k
// and the subject s of group g. A column j of term t is the product of one
// main-effect column per factor of t (first factor slowest) and, for a
// subject term, one subject column (fastest). Main-effect column c of factor
// k is 1 at level c, -1 at the last level, else 0. Subject column c belongs
// to group c / (S - 1) + 1 and subject c % (S - 1) + 1; it is 1 for that
// subject, -1 for subject S of that group, else 0.
struct Design {
  int W, B, S;
  std::vector<int> L;  // L[1..F]
};

int DefinitionEntry(const Design& d, int obs, int t, int j_in_term, int fixed_terms) {
  const int F = d.W + d.B;
  int within = 1, groups = 1;
  for (int k = 1; k <= d.W; ++k) within *= d.L[static_cast<size_t>(k)];
  for (int k = d.W + 1; k <= F; ++k) groups *= d.L[static_cast<size_t>(k)];
  // Levels of the observation.
  std::vector<int> level(static_cast<size_t>(F) + 1, 0);
  int rest = obs - 1;
  int cell = rest % within;
  rest /= within;
  const int s = rest % d.S + 1;
  int g = rest / d.S;
  const int group = g + 1;
  for (int k = 1; k <= d.W; ++k) {
    level[static_cast<size_t>(k)] = cell % d.L[static_cast<size_t>(k)] + 1;
    cell /= d.L[static_cast<size_t>(k)];
  }
  for (int k = d.W + 1; k <= F; ++k) {
    level[static_cast<size_t>(k)] = g % d.L[static_cast<size_t>(k)] + 1;
    g /= d.L[static_cast<size_t>(k)];
  }
  // Factors of the term.
  const bool subject_term = t > fixed_terms;
  const int bits = subject_term ? t - fixed_terms - 1 : t - 1;
  std::vector<int> factors;
  for (int k = 1; k <= F; ++k) {
    if (bits & (1 << (k - 1))) factors.push_back(k);
  }
  int index = j_in_term;  // 0-based within the term
  int code = 1;
  if (subject_term) {
    const int per = d.S - 1;
    const int radix = groups * per;
    const int c = index % radix;
    index /= radix;
    const int cg = c / per + 1, cs = c % per + 1;
    code *= (cg != group) ? 0 : (s == cs) ? 1 : (s == d.S) ? -1 : 0;
  }
  for (auto it = factors.rbegin(); it != factors.rend(); ++it) {
    const int L = d.L[static_cast<size_t>(*it)];
    const int c = index % (L - 1) + 1;
    index /= L - 1;
    const int a = level[static_cast<size_t>(*it)];
    code *= (a == c) ? 1 : (a == L) ? -1 : 0;
  }
  EXPECT_EQ(index, 0) << "column outside the term's block";
  return code;
}

// Number of columns the definition gives a term: the product of (L - 1) over
// its factors, times groups x (S - 1) for a subject term.
int DefinitionDf(const Design& d, int t, int fixed_terms) {
  const int F = d.W + d.B;
  int groups = 1;
  for (int k = d.W + 1; k <= F; ++k) groups *= d.L[static_cast<size_t>(k)];
  const bool subject_term = t > fixed_terms;
  const int bits = subject_term ? t - fixed_terms - 1 : t - 1;
  int df = subject_term ? groups * (d.S - 1) : 1;
  for (int k = 1; k <= F; ++k) {
    if (bits & (1 << (k - 1))) df *= d.L[static_cast<size_t>(k)] - 1;
  }
  return df;
}

void CheckAgainstDefinition(const Design& d) {
  std::vector<int16_t> levels;
  for (size_t k = 1; k < d.L.size(); ++k) levels.push_back(static_cast<int16_t>(d.L[k]));
  BuildDesign(static_cast<int16_t>(d.W), static_cast<int16_t>(d.B), static_cast<int16_t>(d.S),
              levels);
  const int N = Model.NumObs, T = Model.NumTerms;
  // Every row formed whole, and every code asked for on its own.
  std::vector<std::vector<int16_t>> rows(static_cast<size_t>(N) + 1);
  for (int obs = 1; obs <= N; ++obs) {
    rows[static_cast<size_t>(obs)].assign(static_cast<size_t>(N) + 1, 99);
    FormDecompRow(Model, obs, rows[static_cast<size_t>(obs)].data());
  }
  auto at = [&](int obs, int col) {
    return rows[static_cast<size_t>(obs)][static_cast<size_t>(col)];
  };
  int mismatches = 0;
  for (int t = 1; t <= T; ++t) {
    ASSERT_EQ(Model.TermDf[t], DefinitionDf(d, t, Model.NumFixedTerms)) << "term " << t;
    for (int obs = 1; obs <= N; ++obs) {
      for (int j = 0; j < Model.TermDf[t]; ++j) {
        const int col = Model.TermStart[t] + j;
        const int want = DefinitionEntry(d, obs, t, j, Model.NumFixedTerms);
        if ((at(obs, col) != want || DecompCode(Model, obs, col) != want) && ++mismatches <= 5) {
          ADD_FAILURE() << "obs " << obs << " col " << col << " (term " << t << "): row has "
                        << at(obs, col) << ", code " << DecompCode(Model, obs, col) << ", want "
                        << want;
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
  // Each row starts with 1; every other column sums to 0.
  for (int obs = 1; obs <= N; ++obs) EXPECT_EQ(at(obs, 1), 1);
  for (int col = 2; col <= N; ++col) {
    long sum = 0;
    for (int obs = 1; obs <= N; ++obs) sum += at(obs, col);
    EXPECT_EQ(sum, 0) << "column " << col;
  }
}

TEST_F(DecompMatrixTest, EdgeDesignsMatchTheDefinition) {
  const std::vector<Design> designs = {
      {0, 0, 4, {0}},                 // no factors: u and the subject columns
      {0, 0, 1, {0}},                 // a single observation
      {2, 1, 1, {0, 3, 2, 2}},        // S = 1: no subject columns
      {2, 0, 3, {0, 2, 3}},           // B = 0: one group, subjects crossed with all
      {0, 2, 3, {0, 3, 2}},           // W = 0: one row per subject, no crossings
      {1, 1, 3, {0, 2, 2}},           // 2-level factors: one column each
      {3, 2, 2, {0, 2, 3, 2, 3, 2}},  // three within, two between
  };
  for (const auto& d : designs) {
    SCOPED_TRACE(::testing::Message() << "W=" << d.W << " B=" << d.B << " S=" << d.S);
    CheckAgainstDefinition(d);
  }
}

TEST_F(DecompMatrixTest, RandomDesignsMatchTheDefinition) {
  std::mt19937 gen(20240611);
  int checked = 0;
  while (checked < 40) {
    Design d;
    d.W = std::uniform_int_distribution<int>(0, 3)(gen);
    d.B = std::uniform_int_distribution<int>(0, 3)(gen);
    d.S = std::uniform_int_distribution<int>(1, 4)(gen);
    d.L = {0};
    long n = d.S;
    for (int k = 1; k <= d.W + d.B; ++k) {
      d.L.push_back(std::uniform_int_distribution<int>(2, 4)(gen));
      n *= d.L.back();
    }
    if (n > 200) continue;
    SCOPED_TRACE(::testing::Message() << "W=" << d.W << " B=" << d.B << " S=" << d.S);
    CheckAgainstDefinition(d);
    ++checked;
  }
}

TEST_F(DecompMatrixTest, LevelsOfObservationFollowTheObservationOrder) {
  BuildDesign(2, 2, 2, {2, 3, 2, 3});
  // obs = ((g - 1) S + (s - 1)) WithinCells + w, w = 1 + (a1 - 1) + 2 (a2 - 1),
  // g = 1 + (b1 - 1) + 2 (b2 - 1).
  int obs = 0;
  for (int b2 = 1; b2 <= 3; ++b2)
    for (int b1 = 1; b1 <= 2; ++b1)
      for (int s = 1; s <= 2; ++s)
        for (int a2 = 1; a2 <= 3; ++a2)
          for (int a1 = 1; a1 <= 2; ++a1) {
            const ObservationLevels at = LevelsOfObservation(Model, ++obs);
            EXPECT_EQ(at.level[1], a1);
            EXPECT_EQ(at.level[2], a2);
            EXPECT_EQ(at.level[3], b1);
            EXPECT_EQ(at.level[4], b2);
            EXPECT_EQ(at.subject, s);
            EXPECT_EQ(at.group, b1 + 2 * (b2 - 1));
          }
  EXPECT_EQ(obs, Model.NumObs);
}

}  // namespace
