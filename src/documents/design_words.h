// The design of the current model in words, for the documents written for
// people and other programs: problem sheets, quiz questions, file labels.
#pragma once

#include <string>

#include "reports/exercise.h"

/// The design as a sentence without a final full stop, e.g. "Within-subjects
/// factor A with 3 levels; between-subjects factor B with 2 levels; 4 subjects
/// in each of 2 groups; 24 scores". Factors of each kind in letter order; a
/// design without factors is "No factors; 5 subjects; 5 scores".
/// With names (the exercise's own, or the same as LaTeX text): a named
/// factor as its name, its letter and its levels' labels ("Within-subjects
/// factor Cue (A: valid, neutral, invalid)"), one without a name as its
/// letter and its count ("C (3 levels)"), and the score's name and unit
/// after the count of scores ("24 scores of Reaction time (ms)").
std::string DesignInWords(const Exercise& ex);
std::string DesignInWords(const Exercise& ex, const DesignNames& names);

/// A short name of the design for titles and question names, e.g.
/// "A3 x B2 (A within, B between), S = 4" or "no factors, S = 5". It holds
/// no slash, so it can stand in a category path.
std::string DesignShortName(const Exercise& ex);
