// The report "FOLLOW-UP TESTS:": the pairwise comparisons of every main
// effect's marginal means, then per two-factor interaction the simple main
// effects of each factor at each level of the other with their pairwise
// comparisons (data/followup_tests.h), each family with its error term.
// Plain text or LaTeX, rendered from the rows with the names of
// model/factor_names.h.
#pragma once

#include <vector>

#include "data/followup_tests.h"
#include "platform/text_dest.h"
#include "reports/exercise.h"

/// The plain report of `rows` (in ComputeFollowupTests' order).
void WriteFollowupPlainRows(const Exercise& ex, TextDest& dest,
                            const std::vector<FollowupRow>& rows);
/// The LaTeX report of `rows`: the head, then one tabular per family.
void WriteFollowupLatexRows(const Exercise& ex, TextDest& dest,
                            const std::vector<FollowupRow>& rows);

/// The reports of an exercise with a computed data set.
void WriteFollowupPlain(const Exercise& ex, TextDest& dest, bool paged);
void WriteFollowupLatex(const Exercise& ex, TextDest& dest, bool paged);
