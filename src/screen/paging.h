// Paging of screen reports: every line a report ends on the screen is counted,
// and after 24 lines the user is asked "Type space to continue".
#pragma once

#include <cstdint>

#include "platform/text_dest.h"

/// Lines written to the screen since the last pause or reset.
extern int16_t PageLines;

/// Counts one line; pauses for the space bar once 24 are counted.
void CountLine();
/// Before a block of n lines that should stay together: pauses at once if
/// the block would cross the pause.
void ReserveLines(int16_t n);
/// Ends the line on the destination, and counts it when paged.
void EndLine(TextDest& dest, bool paged);
