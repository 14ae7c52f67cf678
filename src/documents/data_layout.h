// The layout that the data files for other programs share: subjects numbered
// across the whole design, factor levels named by their letter (A1, B2), the
// within cells of one subject as wide columns (A1_B1, A1_B2, ... with the
// first within factor slowest) and the scores written as the reports print
// them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reports/exercise.h"

/// One within cell as a column of the wide layout.
struct WideColumn {
  std::string name;   ///< "A1_B2"; "score" when there is no within factor
  std::string label;  ///< "A at level 1, B at level 2"; "Score" without within factors
  int32_t offset;     ///< the cell's place 1..WithinCells among a subject's observations
  /// name with the names' ASCII forms (AsciiLevelLabel, AsciiScoreName),
  /// for the programs that take ASCII names only.
  std::string ascii_name;
};

/// The within cells of the current model in wide order: the first within
/// factor changes slowest, the last fastest. One column named "score" when
/// the design has no within factor. With the exercise's names a cell's
/// column is named by its level labels joined by "_" ("valid_young") and
/// labelled "Cue: valid, Age: young" (a factor without a name as above), the
/// one column without within factors by the score's name.
std::vector<WideColumn> WideColumns(const Exercise& ex);

/// Number of subjects over all groups (NumGroups x S); subject n owns the
/// observations (n - 1) x WithinCells + 1 .. n x WithinCells.
int32_t NumSubjects(const Exercise& ex);

/// The score of observation obs as the reports print it: the stored integer
/// over 10^P with exactly P decimals (P = the printed decimal places), in
/// plain digits with a '.' and a leading '-' when negative, exact for every
/// P and independent of any locale.
std::string ScoreText(const Exercise& ex, int32_t obs);

/// The same value as a double: the double nearest to ScoreText(obs).
double ScoreValue(const Exercise& ex, int32_t obs);
