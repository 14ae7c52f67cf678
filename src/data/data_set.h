// The data set of the last data computation, read as the data decomposition:
// the score of every observation and the component of every term in it.
// Only the scores are stored; a component is the entry of its term's effect
// table (model/term_effects.h) at the observation's levels, read when it is
// asked for, so no N x T table is held.
#pragma once

#include <cstdint>

#include "model/model_state.h"

/// The score of observation obs (1..N).
inline int16_t DataScore(int32_t obs) { return Model.Scores[obs]; }

/// The component of term t (1..T) in the score of observation obs (1..N);
/// 0 before a data computation and where the component left 16 bits (the
/// data set was then refused).
int16_t DataComponent(int t, int32_t obs);

/// The decomposition of observation obs (1..N) into row[0..T]: row[0] the
/// score, row[t] the component of term t. Forms the observation's levels
/// once, so a whole row costs T table reads.
void DecompositionRow(int32_t obs, int16_t* row);
