// The data computation: the component of every term in every observation's
// score, and the scores, into the data decomposition table.
#pragma once

/// Computes DataDecomp from the current Estimates (term t >= 1 at t N + obs,
/// the score at obs) and TermSS[0], the uncorrected total sum of squares,
/// writing "Computing data .." and a dot after every fifth observation (the
/// line is left open). Every component and score must fit in 16 bits: a data
/// set with one that does not is refused (false, Model.DataReady false, no
/// record line), never stored wrapped. An accepted data set sets
/// Model.DataReady and writes its usage-record line; true.
bool ComputeData();
