// The banner and the screen header that every dialog screen begins with.
#pragma once

#include <cstdint>

#include "settings/run_settings.h"
#include "units/session.h"

/// The header's rows, set by every screen header (the session's, units/session.h).
inline const ScreenHeaderRows& HeaderRows() { return TheSession().header; }
/// The first row below the banner (3), which every dialog places itself by.
inline int16_t TopRow() { return HeaderRows().top_row; }

/// The version shown in banner line 1 and by --version.
const char* KestraVersion();

/// The three banner lines in light cyan; leaves the colour white.
void Banner();
/// Clears the screen, draws the banner and, in Teacher mode, the disk-file
/// line in yellow; leaves the cursor at column 1 of row 5 in white.
void ScreenHeader(const RunSettings& run);
