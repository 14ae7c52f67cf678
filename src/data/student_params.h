// The random parameter values of Student mode and the sums of squares of the
// terms, computed from the parameter values and the decomposition matrix.
#pragma once

#include "model/model_state.h"
#include "units/random.h"

/// Draws every parameter value (one generator step per column, in column
/// order): the grand mean in 51..100, the fixed effects in -19..20 and the
/// subject effects in -9..10. Needs a built model. The sums of squares of the
/// new values, TermSS[1..T], are formed by ComputeData, which always follows.
void ChooseRandomEstimates(ModelState& model, RandomState& random);

/// Sets TermSS[t] (t = 1..T) to the sum over all observations of the square
/// of term t's component, from the current Estimates. Other t: no effect.
/// Costs the size of the term's effect table (at most N), not N x TermDf.
void ComputeTermSS(ModelState& model, int t);

/// ComputeTermSS for every term 1..T; changes nothing else (the data
/// decomposition is ComputeData's).
void ComputeAllTermSS(ModelState& model);
