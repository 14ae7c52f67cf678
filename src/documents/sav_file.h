// The data set as an SPSS system file (.sav), written with ReadStat in the
// wide layout: "subject", the between factors as nominal variables with value
// labels (1 = "B1", ...), then one scale variable per within cell with a
// variable label that names its levels; the file label names the design.
#pragma once

#include <string>

#include "platform/text_dest.h"
#include "reports/exercise.h"

/// Writes the file's bytes for the current data set (after ComputeData) to
/// dest, which must pass bytes through unchanged (a TextFile or a StringDest;
/// no line end is ever written). Scores are the values the reports print, in
/// the format F8.P (P the printed decimal places, at most 16 shown; wider when
/// needed). Returns an empty text on success, otherwise ReadStat's reason.
/// With the exercise's names: valid SPSS variable names made from the names
/// (SpssVariableNames: the between factors', the within cells' level labels
/// joined by "_", the score's without within factors), the full names as
/// variable labels and the level labels as value labels.
std::string WriteSavData(const Exercise& ex, TextDest& dest);

/// Empty when this build writes SPSS files; otherwise the one line that
/// says why it cannot (a build without ReadStat, as the browser build).
std::string SavWriterMissing();

/// Writes the file under the name path, replacing any file of that name.
/// Returns an empty text on success, otherwise the reason.
std::string WriteSavFile(const Exercise& ex, const std::string& path);
