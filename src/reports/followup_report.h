// The report "FOLLOW-UP TESTS:": the pairwise comparisons of every main
// effect's marginal means, then per two-factor interaction the simple main
// effects of each factor at each level of the other with their pairwise
// comparisons (data/followup_tests.h), each family with its error term.
// Plain text or LaTeX, rendered from the rows with the names of
// model/factor_names.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/followup_tests.h"
#include "platform/text_dest.h"
#include "reports/exercise.h"

/// The plain report of `rows` (in ComputeFollowupTests' order).
void WriteFollowupPlainRows(const Exercise& ex, TextDest& dest,
                            const std::vector<FollowupRow>& rows);
/// The column type of a LaTeX table of pairs' contrast column, from the
/// table's contrast labels (as the names give them, before escaping) and its
/// number cells (per row, as set but without the dollars of mathematics:
/// estimate, SE, df, t, p, p Tukey, p Holm, p Bonferroni; only the estimate
/// in a row without test). A document sizes the table to its page with it.
using FollowupContrastColumn = std::function<std::string(
    const std::vector<std::string>& labels, const std::vector<std::vector<std::string>>& cells)>;

/// The LaTeX report of `rows`: the head, then one tabular per family, its
/// contrast column "l" or as `contrast_column` gives it.
void WriteFollowupLatexRows(const Exercise& ex, TextDest& dest,
                            const std::vector<FollowupRow>& rows,
                            const FollowupContrastColumn& contrast_column = {});

/// The reports of an exercise with a computed data set.
void WriteFollowupPlain(const Exercise& ex, TextDest& dest, bool paged);
void WriteFollowupLatex(const Exercise& ex, TextDest& dest, bool paged);
