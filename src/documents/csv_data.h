// The data set as CSV files (RFC 4180: comma-separated, one header row, the
// destination's line ends, plain ASCII numbers that no locale changes) in the
// two layouts that R, JASP, jamovi and SPSS open as they stand.
#pragma once

#include <string>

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

// With the exercise's names (ex.names), both files take the factors' names as
// column names and the level labels as values, the long one the score's name
// for "score", the wide one the within cells' level labels joined by "_"
// (WideColumns); a field with a comma, a quote or a line break is quoted
// (RFC 4180).

/// A number as the shortest of %.15g, %.16g and %.17g that reads back as
/// the same double (the program never sets a locale, so the point is a
/// '.'); "inf" and "nan" for those values. How anova.csv, followup.csv and
/// the R script write their numbers.
std::string ExactNumber(double value);

/// One CSV field: quoted, its quotes doubled, when it holds a comma, a quote
/// or a line break; else as it stands.
std::string CsvText(std::string text);
