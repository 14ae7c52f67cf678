// Number texts for the reports: fixed-point numbers rounded as hand
// computation rounds them, and right alignment in a field.
#pragma once

#include <string>

/// The value in fixed-point notation with exactly `decimals` digits after the
/// point (none, and no point, when decimals <= 0). The value is rounded to the
/// nearest at the last digit, a half rounding away from zero, from its decimal
/// form at 15 significant digits: 0.25 gives 0.3 and 0.35 gives 0.4 at one
/// decimal. A value that rounds to zero has no minus sign. Infinite and NaN
/// values give "inf", "-inf" and "nan".
std::string FormatFixed(double value, int decimals);

/// s right-aligned in `width` columns; a text at least that wide (or a width
/// of zero or less) is returned whole.
std::string PadLeft(const std::string& s, int width);
/// s left-aligned in `width` columns (blanks after it); a text at least that
/// wide is returned whole.
std::string PadRight(const std::string& s, int width);
