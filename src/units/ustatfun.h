// Statistical distribution functions of the program: the upper tail of the
// F distribution on integer degrees of freedom (the significance marks and
// exact p-values), and on fractional degrees of freedom and the upper tail of
// the chi-square distribution (the sphericity corrections and Mauchly's test).
#pragma once

#include <cstdint>

/// The probability that an F ratio with DF1 and DF2 degrees of freedom is at
/// least F. Returns 1.0 when F <= 0 (or is not a number), DF1 <= 0 or
/// DF2 <= 0, and 0.0 for an infinite F. The result lies in 0..1.
double POFF(double F, int16_t DF1, int16_t DF2);

/// The upper tail of the F distribution on fractional degrees of freedom (the
/// Greenhouse-Geisser and Huynh-Feldt corrected tests): the probability that
/// an F ratio is at least F. 1.0 when F <= 0, 0.0 for an infinite F; NaN when
/// a df is not positive or an argument is not a number.
double FUpperTail(long double F, long double df1, long double df2);

/// The upper tail of the chi-square distribution with df degrees of freedom at
/// x: 1.0 when x <= 0; NaN when df is not positive or an argument is not a
/// number.
double ChiSquareUpperTail(long double x, long double df);
