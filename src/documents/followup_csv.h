// The follow-up tests (data/followup_tests.h) as a CSV file, for a grader
// to compare with emmeans or any other program.
#pragma once

#include <vector>

#include "data/followup_tests.h"
#include "platform/text_dest.h"
#include "reports/exercise.h"

/// The family column's word: pairwise, simple or simple-pairwise (the R
/// script's too).
const char* FamilyWord(FollowupFamily family);

/// One header row, family,term,by,contrast,estimate,se,df1,df2,statistic,p,
/// p_tukey,p_holm,p_bonferroni, then one row per follow-up row in their
/// order. family is pairwise, simple or simple-pairwise; term the factor's
/// code ("A"), by the level it is taken at ("B1", empty for pairwise),
/// contrast "A1 - A2" (empty for simple). Levels are codes, never names.
/// A cell is empty where its value does not apply or a row has no test;
/// numbers as anova.csv writes them.
void WriteFollowupCsvRows(TextDest& dest, const std::vector<FollowupRow>& rows);

/// The rows of an exercise with a computed data set.
void WriteFollowupCsv(const Exercise& ex, TextDest& dest);
