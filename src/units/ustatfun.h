// Statistical distribution functions of the program: the upper tail of the
// F distribution.
#pragma once

#include <cstdint>

/// The probability that an F ratio with DF1 and DF2 degrees of freedom is at
/// least F. Returns 1.0 when F <= 0 (or is not a number), DF1 <= 0 or
/// DF2 <= 0, and 0.0 for an infinite F. The result lies in 0..1.
double POFF(double F, int16_t DF1, int16_t DF2);
