// Integer entry in a screen field with a range check, for the option and
// width dialogs: a value outside the range is refused with a message on a
// row of its own and the same field is entered again.
#pragma once

#include <cstdint>
#include <string_view>

/// Blanks w columns at the 0-based position (x, y) and reads an integer there
/// until it lies in lo..hi. A refused value shows refusal at column 1 of the
/// 1-based screen row message_row and the field is blanked and entered again;
/// the message is blanked once a value is taken. The accepted value stays
/// written at the field start with the cursor after it.
int16_t ReadFieldInRange(int x, int y, int w, int lo, int hi, int message_row,
                         std::string_view refusal);
