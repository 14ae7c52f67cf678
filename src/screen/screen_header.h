// The banner and the screen header that every dialog screen begins with.
#pragma once

#include <cstdint>

extern int16_t TopRow;          ///< set to 3 by every screen header
extern int16_t FileNameColumn;  ///< column of the disk-file state in the header (14)
extern int16_t FileNameRow;     ///< TopRow - 1: the header's disk-file row, 0-based

/// Start values of the header's rows (as every screen header sets them).
void InitScreenHeader();

/// The version shown in banner line 1 and by --version.
const char* KestraVersion();

/// The three banner lines in light cyan; leaves the colour white.
void Banner();
/// Clears the screen, draws the banner and, in Teacher mode, the disk-file
/// line in yellow; leaves the cursor at column 1 of row 5 in white.
void ScreenHeader();
