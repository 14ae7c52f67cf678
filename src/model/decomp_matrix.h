// The decomposition matrix: the effect-coded N x N design matrix of the
// saturated model, one row per observation and one column per parameter.
#pragma once

#include <cstdint>

/// The levels of every factor and the subject of one observation.
struct ObservationLevels {
  int32_t level[12] = {};  ///< level[k] of factor k = 1..F (1-based)
  int32_t subject = 0;     ///< subject within its group, 1..S
  int32_t group = 0;       ///< group, 1..NumGroups
};

/// Decodes observation obs (1..N) of the current model: the first within
/// factor changes fastest, then the other within factors, then the subject,
/// then the between factors in order (the last between factor slowest).
ObservationLevels LevelsOfObservation(int32_t obs);

/// Fills every entry Model.DecompMatrix.Row(obs)[col], obs, col = 1..N, of
/// the model that BuildModel has sized and allocated. Does nothing when the
/// matrix storage does not match NumObs.
void BuildDecompMatrix();
