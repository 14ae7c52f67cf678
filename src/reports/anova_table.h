// The ANOVA table: every term with its df, sum of squares and mean square,
// the F test of every fixed term, and the total row; plain text or LaTeX.
#pragma once

#include "platform/text_dest.h"

/// The plain table.
void WriteAnovaPlain(TextDest& dest, bool paged);
/// The LaTeX table rows between \startanovatable and \stopanovatable.
void WriteAnovaLatex(TextDest& dest, bool paged);
