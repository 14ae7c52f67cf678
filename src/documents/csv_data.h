// The data set as CSV files (RFC 4180: comma-separated, one header row, the
// destination's line ends, plain ASCII numbers that no locale changes) in the
// two layouts that R, JASP, jamovi and SPSS open as they stand.
#pragma once

#include "platform/text_dest.h"
#include "reports/exercise.h"

/// The long layout, one row per score: "subject", one column per between
/// factor, one per within factor (in letter order), "score". Subjects are
/// numbered 1..NumGroups x S over the whole design; factor values are level
/// labels (A1, B2). Rows in observation order. Needs a computed data set.
void WriteLongCsv(const Exercise& ex, TextDest& dest);

/// The wide layout, one row per subject: "subject", the between factors, then
/// one column per within cell named by its levels (A1_B1, A1_B2, ...) with
/// the first within factor changing slowest; a single column "score" when
/// there is no within factor. Needs a computed data set.
void WriteWideCsv(const Exercise& ex, TextDest& dest);
