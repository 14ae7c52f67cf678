// The ANOVA table with the effect sizes, exact p-values and sphericity of
// every fixed term as a CSV file, for a grader to compare with any program.
#pragma once

#include "platform/text_dest.h"
#include "reports/exercise.h"

/// One header row, then one row per row of the ANOVA table (the terms in
/// term order, the grand mean left out with CORRECTED, then TOTAL), with the
/// columns term, df, SS, MS, F, p, error, error_df, eta2, partial_eta2,
/// generalized_eta2, cohens_f, mauchly_w, mauchly_p, gg_epsilon, hf_epsilon,
/// p_gg, p_hf. A cell is empty where its value does not apply; numbers carry
/// 15 to 17 significant digits, the fewest that read back as the same double. Sums of
/// squares are in the units of the printed scores (divided by SSDivisor).
/// Needs a computed data set.
void WriteAnovaCsv(const Exercise& ex, TextDest& dest);

/// The table of kestra make: the same with a column `name` after `term`, a
/// fixed term's factor names joined by " x " ("Cue x Age" with the
/// exercise's names, "A x B" without; the grand mean, the subject terms and
/// TOTAL their codes).
void WriteNamedAnovaCsv(const Exercise& ex, TextDest& dest);
