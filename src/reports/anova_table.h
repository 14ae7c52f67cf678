// The ANOVA table: every term with its df, sum of squares and mean square,
// the F test of every fixed term, and the total row (reports/anova_rows.h);
// plain text or LaTeX.
#pragma once

#include <vector>

#include "platform/text_dest.h"
#include "reports/anova_rows.h"
#include "reports/exercise.h"

/// The plain table.
void WriteAnovaPlain(const Exercise& ex, TextDest& dest, bool paged);
/// The LaTeX table rows between \startanovatable and \stopanovatable, F
/// with 3 decimals (the report of the interactive program).
void WriteAnovaLatex(const Exercise& ex, TextDest& dest, bool paged);
/// The same table with F in f_decimals decimals (the documents of an
/// exercise print F as the text key does).
void WriteAnovaLatexTable(const Exercise& ex, TextDest& dest, int f_decimals);

/// The plain table of rows, from its title on.
void WriteAnovaPlainRows(const Exercise& ex, TextDest& dest, const std::vector<AnovaRow>& rows);
/// The LaTeX table of rows from \startanovatable to \stopanovatable (no
/// title), F with f_decimals decimals.
void WriteAnovaLatexRows(const Exercise& ex, TextDest& dest, const std::vector<AnovaRow>& rows,
                         int f_decimals);
