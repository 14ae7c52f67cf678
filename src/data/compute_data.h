// The data computation: the component of every term in every observation's
// score, and the scores, into the data decomposition table.
#pragma once

/// The component of every term in every score and the score itself into
/// DataDecomp (as long as they fit 16 bits), the sums of squares of the
/// components into TermSS[1..T] and that of the scores into TermSS[0]. Term
/// by term from the effect tables; the work is N x T stores and small tables,
/// no N x N matrix. With progress, the observations are reported one by one
/// as their scores are summed (a dot after every fifth on the console).
/// Returns whether every component and score fit.
bool DecomposeScores(bool progress);

/// Computes DataDecomp from the current Estimates (term t >= 1 at t N + obs,
/// the score at obs) and TermSS[0], the uncorrected total sum of squares,
/// writing "Computing data .." and a dot after every fifth observation (the
/// line is left open). Every component and score must fit in 16 bits: a data
/// set with one that does not is refused (false, Model.DataReady false, no
/// record line), never stored wrapped. An accepted data set sets
/// Model.DataReady and writes its usage-record line; true. TermSS[1..T] are
/// set by the same computation.
bool ComputeData();
