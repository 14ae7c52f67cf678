// Shared helpers of the report tests: a design built on the scripted
// console, parameter values set by hand, and the data set computed from them
// and checked against the data decomposition and the sums of squares worked
// out here from the decomposition matrix. Reports are
// collected with the program's StringDest (platform/text_dest.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/compute_data.h"
#include "data/data_set.h"
#include "model/decomp_matrix.h"
#include "model/model_state.h"
#include "model/term_table.h"
#include "platform/text_dest.h"
#include "screen/paging.h"
#include "settings/output_settings.h"
#include "test_support.h"
#include "units/umalloc.h"

/// The screen copy of a report collected in a string: its lines are counted
/// and paused on as on the paged screen.
class PagedStringDest final : public TextDest {
 public:
  void Write(std::string_view text) override { paged_.Write(text); }
  void LineEnd() override { paged_.LineEnd(); }
  void KeepTogether(int lines) override { paged_.KeepTogether(lines); }
  const std::string& Text() const { return text_.Text(); }

 private:
  StringDest text_;
  PagedDest paged_{text_};
};

/// Sets the design (levels of factors 1..W+B, within first) and builds it.
inline void BuildReportDesign(int16_t W, int16_t B, int16_t S, const std::vector<int16_t>& levels) {
  Model.NumWithin = W;
  Model.NumBetween = B;
  Model.NumFactors = static_cast<int16_t>(W + B);
  Model.SubjectsPerGroup = S;
  ASSERT_TRUE(IntArAlloc(Model.Levels, static_cast<int32_t>(levels.size())));
  Model.Levels[0] = 0;
  for (size_t k = 0; k < levels.size(); ++k) Model.Levels[static_cast<int64_t>(k + 1)] = levels[k];
  BuildModel(Model);
}

/// Sets Estimates[1..] from the list and computes the data set with the
/// program's DecomposeScores, after checking it against the data
/// decomposition worked out here straight from the decomposition matrix:
/// each row formed whole and multiplied by the values (every component, every
/// score and every TermSS must agree).
inline void SetParameters(const std::vector<int>& values) {
  const int n = Model.NumObs;
  const int T = Model.NumTerms;
  ASSERT_EQ(static_cast<int>(values.size()), n);
  for (int j = 1; j <= n; ++j)
    Model.Estimates[j] = static_cast<int16_t>(values[static_cast<size_t>(j - 1)]);
  ASSERT_TRUE(DecomposeScores(Model, false));
  std::vector<double> ss(static_cast<size_t>(T) + 1, 0.0);
  std::vector<int16_t> row(static_cast<size_t>(n) + 1);
  std::vector<int16_t> decomposition(static_cast<size_t>(T) + 1);
  for (int obs = 1; obs <= n; ++obs) {
    FormDecompRow(Model, obs, row.data());
    DecompositionRow(Model, obs, decomposition.data());
    int64_t score = 0;
    for (int t = 1; t <= T; ++t) {
      int64_t c = 0;
      for (int j = Model.TermStart[t]; j < Model.TermStart[t] + Model.TermDf[t]; ++j)
        c += static_cast<int64_t>(row[static_cast<size_t>(j)]) * Model.Estimates[j];
      ASSERT_EQ(decomposition[static_cast<size_t>(t)], c) << "term " << t << ", obs " << obs;
      ASSERT_EQ(DataComponent(Model, t, obs), c) << "term " << t << ", obs " << obs;
      ss[static_cast<size_t>(t)] += static_cast<double>(c * c);
      score += c;
    }
    ASSERT_EQ(decomposition[0], score) << "obs " << obs;
    ASSERT_EQ(DataScore(Model, obs), score) << "obs " << obs;
    ss[0] += static_cast<double>(score * score);
  }
  for (int t = 0; t <= T; ++t) ASSERT_EQ(Model.TermSS[t], ss[static_cast<size_t>(t)]) << t;
}

/// Level of factor k (1-based) at observation obs, by the observation order:
/// within cells first-factor fastest, then subjects, then groups.
inline int LevelAt(int obs, int k) {
  int rest = obs - 1;
  for (int f = 1; f <= Model.NumWithin; ++f) {
    const int level = rest % Model.Levels[f];
    rest /= Model.Levels[f];
    if (f == k) return level + 1;
  }
  rest /= Model.SubjectsPerGroup;
  for (int f = Model.NumWithin + 1; f <= Model.NumFactors; ++f) {
    const int level = rest % Model.Levels[f];
    rest /= Model.Levels[f];
    if (f == k) return level + 1;
  }
  return 0;
}

/// A within (2 levels), B between (2 levels), 2 subjects per group; u = 50,
/// A = 3, B = -2, AB = 1, S(B) = 2 (first subject of B1), 1 (first subject
/// of B2), AS(B) = 1 (first subject of B1 at A1), 0.
inline void BuildSmallExample() {
  BuildReportDesign(1, 1, 2, {2, 2});
  SetParameters({50, 3, -2, 1, 2, 1, 1, 0});
}

/// A within (3 levels), B between (2 levels), 3 subjects per group, with the
/// parameter values 60 | 4 -1 | 2 | 1 0 | 3 -1 0 2 | 1 0 0 -1 0 2 0 0.
inline void BuildWorkedExampleOne() {
  BuildReportDesign(1, 1, 3, {3, 2});
  SetParameters({60, 4, -1, 2, 1, 0, 3, -1, 0, 2, 1, 0, 0, -1, 0, 2, 0, 0});
}
