// The raw data listing: the scores group by group and subject by subject,
// one column per within cell (the problem a student is given).
#pragma once

#include "platform/text_dest.h"

/// Writes the listing.
void WriteRawData(TextDest& dest, bool paged);
