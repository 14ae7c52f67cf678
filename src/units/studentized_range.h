// The upper tail of the studentized range distribution (Tukey's p of the
// follow-up tests), from R's standalone mathematics library (libRmath, the
// code R's own ptukey is), in a build that has it.
#pragma once

#include <optional>

/// R's ptukey(q, means, df, lower.tail = FALSE): the probability that the
/// range of `means` independent standard normal means, over an independent
/// estimate of their standard deviation on df degrees of freedom, is at least
/// q. Empty in a build without libRmath.
std::optional<double> StudentizedRangeUpperTail(double q, int means, double df);
