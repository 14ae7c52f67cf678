// Reports on the design and the structure of the data set: the factor list,
// the decomposition of every score into its term components (plain or LaTeX
// rows), and every score beside its row of effect codes. Also the signed
// value writer and the continuation rule that these reports share.
#pragma once

#include <cstdint>

#include "platform/text_dest.h"
#include "reports/exercise.h"

/// "Design:", one line per factor with its levels and kind, and the
/// subjects per group.
void WriteFactorList(const Exercise& ex, TextDest& dest, bool paged);
/// The decomposition matrix report in the current output format, with one
/// empty line first when paged is false.
void WriteDecomposition(const Exercise& ex, TextDest& dest, bool paged);
/// The plain form of the decomposition report, from its title on.
void WriteDecompositionPlain(const Exercise& ex, TextDest& dest, bool paged);
/// Each score, " = " and its row of the decomposition matrix.
void WriteEffectCodes(const Exercise& ex, TextDest& dest, bool paged);

/// " -" and the magnitude, or " +" and the value, the number through the
/// value writer with the given width, decimals and divisor.
void WriteSigned(TextDest& dest, int16_t value, int width, int decimals, double divisor);

/// Before an item of `width` columns at the caller's column counter: when
/// it would pass LineWidth, ends the line and starts a continuation line of
/// TermWidth[0] + 5 blanks (the counter set to that). The caller adds width
/// to the counter after writing the item.
void ContinueLine(const Exercise& ex, TextDest& dest, int32_t& column, int width);
