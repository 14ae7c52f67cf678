// The raw data listing: the scores group by group and subject by subject,
// one column per within cell (the problem a student is given).
#pragma once

#include <string>
#include <vector>

#include "platform/text_dest.h"
#include "reports/exercise.h"

/// Advances a level counter first place fastest, as the listing runs over
/// the cells: the first place below its factor's level count goes up by one
/// and every earlier place back to 1. Place 0 is factor `first_factor`.
void AdvanceFirstFastest(const Exercise& ex, std::vector<int>& levels, int first_factor);

/// Writes the listing.
void WriteRawData(const Exercise& ex, TextDest& dest, bool paged);
