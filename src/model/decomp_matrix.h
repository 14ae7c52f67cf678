// The decomposition matrix: the effect-coded N x N design matrix of the
// saturated model, one row per observation and one column per parameter. It
// is held in factored form (per term, the axes whose code vectors multiply
// into the term's block of a row); a row or a single code is formed when it
// is asked for.
#pragma once

#include <cstdint>

#include "model/model_state.h"

/// The levels of every factor and the subject of one observation.
struct ObservationLevels {
  int32_t level[kMaxFactors + 1] = {};  ///< level[k] of factor k = 1..F (1-based)
  int32_t subject = 0;                  ///< subject within its group, 1..S
  int32_t group = 0;                    ///< group, 1..NumGroups
};

/// Decodes observation obs (1..N) of the model: the first within
/// factor changes fastest, then the other within factors, then the subject,
/// then the between factors in order (the last between factor slowest).
ObservationLevels LevelsOfObservation(const ModelState& model, int32_t obs);

/// Number of values of observation digit p = 0..F in the observation order:
/// Levels[p + 1] for p < W, S for p = W, Levels[p] for p > W.
int32_t ObservationRadix(const ModelState& model, int p);

/// Sets model.TermCodes, the factored form of the matrix, for the model
/// whose sizes, TermDf and TermStart BuildModel has set. Small: a few axes
/// per term.
void BuildDecompMatrix(ModelState& model);

/// Writes row obs (1..N) of the matrix into row[1..N] (row[0] = 0), formed
/// from the levels of the observation; row must hold N + 1 entries.
void FormDecompRow(const ModelState& model, int32_t obs, int16_t* row);

/// The code of observation obs (1..N) in column col (1..N).
int16_t DecompCode(const ModelState& model, int32_t obs, int32_t col);
