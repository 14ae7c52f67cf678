// The data computation: the component of every term in every observation's
// score, and the scores, into the data decomposition table.
#pragma once

/// One walk over the decomposition matrix, row by row: the component of
/// every term in every score and the score itself go into DataDecomp (as
/// long as they fit 16 bits), the squares of the components are summed into
/// TermSS[1..T] and those of the scores into TermSS[0]. With progress, a dot
/// is written after every fifth observation. Returns whether every component
/// and score fit.
bool DecomposeScores(bool progress);

/// Computes DataDecomp from the current Estimates (term t >= 1 at t N + obs,
/// the score at obs) and TermSS[0], the uncorrected total sum of squares,
/// writing "Computing data .." and a dot after every fifth observation (the
/// line is left open). Every component and score must fit in 16 bits: a data
/// set with one that does not is refused (false, Model.DataReady false, no
/// record line), never stored wrapped. An accepted data set sets
/// Model.DataReady and writes its usage-record line; true. TermSS[1..T] are
/// set from the same walk.
bool ComputeData();
