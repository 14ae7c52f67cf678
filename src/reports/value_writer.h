// The value writer: the one routine through which every report prints a
// score, a component or a parameter value.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text_dest.h"

/// The text of a value as the value writer prints it, right-aligned in
/// width - 2 columns: the integer when decimals <= 0, otherwise value /
/// divisor with that many decimals. A wider text is returned whole.
std::string ValueText(int64_t value, int width, int decimals, double divisor);

/// Writes one 16-bit value through ValueText; no line end.
void WriteValue(TextDest& dest, int16_t value, int width, int decimals, double divisor);

/// The same for a value computed wider than 16 bits (a cell mean, the
/// magnitude of -32768), so that it is printed as computed, never wrapped.
void WriteWideValue(TextDest& dest, int64_t value, int width, int decimals, double divisor);

/// The current decimal places for printing: DecimalPlaces, or 0 when it is
/// negative.
int PrintDecimals();
