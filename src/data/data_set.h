// The data set of the last data computation, read as the data decomposition:
// the score of every observation and the component of every term in it.
// Only the scores are stored; a component is the entry of its term's effect
// table (model/term_effects.h) at the observation's levels, read when it is
// asked for, so no N x T table is held.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model_state.h"

/// The score of observation obs (1..N).
inline int16_t DataScore(const ModelState& model, int32_t obs) { return model.Scores[obs]; }

/// The component of term t (1..T) in the score of observation obs (1..N);
/// 0 before a data computation and where the component left 16 bits (the
/// data set was then refused).
int16_t DataComponent(const ModelState& model, int t, int32_t obs);

/// The smallest and largest component of term t (1..T) over every
/// observation: the extremes of its effect table (every entry is the
/// component of some observation), found without visiting the observations;
/// {0, 0} for a term whose table is empty.
struct ComponentRange {
  int16_t least = 0;
  int16_t most = 0;
};
ComponentRange DataComponentRange(const ModelState& model, int t);

/// The decomposition of observation obs (1..N) into row[0..T]: row[0] the
/// score, row[t] the component of term t. Forms the observation's levels
/// once, so a whole row costs T table reads.
void DecompositionRow(const ModelState& model, int32_t obs, int16_t* row);

/// The rows of DecompositionRow for a report that reads every row of the
/// current data set: how each term finds its entry is worked out once, when
/// the reader is made, rather than for every row. A reader serves the data
/// set it was made for: it must not outlive the next model build or data
/// computation. It reads the model state it was made from, so a report's
/// workers may form rows on other threads.
class DecompositionRows {
 public:
  explicit DecompositionRows(const ModelState& model);
  /// The same as DecompositionRow(model, obs, row).
  void Row(int32_t obs, int16_t* row) const;

 private:
  /// How term t finds its entry: its place is the place of term `without`
  /// plus the observation's digit `digit` times `stride`; a term that starts
  /// a family (without < 0) takes the sum over all the digits.
  struct Step {
    int32_t without = -1;
    int32_t digit = 0;
    int64_t stride = 0;
    const int32_t* table = nullptr;  ///< nullptr: the term reads as 0
  };
  const ModelState& model_;
  std::vector<Step> steps_;
  int32_t radix_[kMaxFactors + 1] = {};
  int digits_ = 0;
};
