// The data set as CSV files (RFC 4180: comma-separated, one header row, the
// destination's line ends, plain ASCII numbers that no locale changes) in the
// two layouts that R, JASP, jamovi and SPSS open as they stand.
#pragma once

#include <string>

#include "model/factor_names.h"
#include "platform/text_dest.h"

/// The long layout, one row per score: "subject", one column per between
/// factor, one per within factor (in letter order), "score". Subjects are
/// numbered 1..NumGroups x S over the whole design; factor values are level
/// labels (A1, B2). Rows in observation order. Needs a computed data set.
void WriteLongCsv(TextDest& dest);

/// The wide layout, one row per subject: "subject", the between factors, then
/// one column per within cell named by its levels (A1_B1, A1_B2, ...) with
/// the first within factor changing slowest; a single column "score" when
/// there is no within factor. Needs a computed data set.
void WriteWideCsv(TextDest& dest);

/// The same with a design's names: the factors' names as column names, the
/// level labels as values, the score's name for "score" (long), the within
/// cells named by their level labels joined by "_" (wide); a field with a
/// comma, a quote or a line break is quoted (RFC 4180).
void WriteLongCsv(TextDest& dest, const DesignNames& names);
void WriteWideCsv(TextDest& dest, const DesignNames& names);

/// One CSV field: quoted, its quotes doubled, when it holds a comma, a quote
/// or a line break; else as it stands.
std::string CsvText(std::string text);
