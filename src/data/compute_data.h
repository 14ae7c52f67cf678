// The data computation: the scores of every observation and the effect
// tables every component is read from (data/data_set.h).
#pragma once

/// The scores into Model.Scores (as long as they fit 16 bits) and every
/// term's effect table into Model.DataEffects, the sums of squares of the
/// components into TermSS[1..T] and that of the scores into TermSS[0]. The
/// scores come from the effect tables summed table by table (a few times the
/// tables' size, no N x T work and no N x N matrix). With progress, the
/// observations are reported one by one as their squares are summed (a dot
/// after every fifth on the console). Returns whether every component and
/// score fit.
bool DecomposeScores(bool progress);

/// Computes the data set (DecomposeScores) from the current Estimates and
/// TermSS[0], the uncorrected total sum of squares,
/// writing "Computing data .." and a dot after every fifth observation (the
/// line is left open). Every component and score must fit in 16 bits: a data
/// set with one that does not is refused (false, Model.DataReady false, no
/// record line), never stored wrapped. An accepted data set sets
/// Model.DataReady and writes its usage-record line; true. TermSS[1..T] are
/// set by the same computation.
bool ComputeData();
