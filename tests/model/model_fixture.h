// Shared helpers of the model and data tests: setting a design and building
// its model on the scripted console.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "model/model_state.h"
#include "model/term_table.h"
#include "test_support.h"
#include "units/umalloc.h"

/// Sets Model's design inputs: W within and B between factors, S subjects
/// per group, levels of factors 1..W+B (within first).
inline void SetDesign(int16_t W, int16_t B, int16_t S, const std::vector<int16_t>& levels) {
  Model.NumWithin = W;
  Model.NumBetween = B;
  Model.NumFactors = static_cast<int16_t>(W + B);
  Model.SubjectsPerGroup = S;
  IntArAlloc(Model.Levels, static_cast<int32_t>(levels.size()));
  Model.Levels[0] = 0;
  for (size_t k = 0; k < levels.size(); ++k) Model.Levels[static_cast<int64_t>(k + 1)] = levels[k];
}

/// Sets the design and builds its model.
inline void BuildDesign(int16_t W, int16_t B, int16_t S, const std::vector<int16_t>& levels) {
  SetDesign(W, B, S, levels);
  BuildModel(Model);
}

/// The worked example: A within (3 levels), B between (2 levels), S = 3.
inline void BuildWorkedExample() { BuildDesign(1, 1, 3, {3, 2}); }

/// Sets Estimates[1..N] from a list.
inline void SetEstimates(std::initializer_list<int> values) {
  int64_t j = 1;
  for (int v : values) Model.Estimates[j++] = static_cast<int16_t>(v);
}
