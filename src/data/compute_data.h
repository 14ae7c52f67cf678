// The data computation: the scores of every observation and the effect
// tables every component is read from (data/data_set.h).
#pragma once

#include "model/model_state.h"
#include "settings/run_settings.h"

/// The scores into model.Scores (as long as they fit 16 bits) and every
/// term's effect table into model.DataEffects, the sums of squares of the
/// components into TermSS[1..T] and that of the scores into TermSS[0]. The
/// scores come from the effect tables summed table by table (a few times the
/// tables' size, no N x T work and no N x N matrix). With progress, the
/// observations are reported one by one as their squares are summed (a dot
/// after every fifth on the console). Returns whether every component and
/// score fit.
bool DecomposeScores(ModelState& model, bool progress);

/// Computes the data set (DecomposeScores) from the current Estimates and
/// TermSS[0], the uncorrected total sum of squares,
/// writing "Computing data .." and a dot after every fifth observation (the
/// line is left open). Every component and score must fit in 16 bits: a data
/// set with one that does not is refused (false, model.DataReady false, no
/// record line), never stored wrapped. An accepted data set sets
/// model.DataReady and writes its usage-record line (run: the mode and
/// whether the record is kept); true. TermSS[1..T] are
/// set by the same computation.
bool ComputeData(ModelState& model, const RunSettings& run);
