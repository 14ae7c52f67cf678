// An R script that reproduces the ANOVA key of the current data set: it reads
// the long CSV from its own folder, fits the repeated-measures ANOVA with
// base R's aov (the subject terms are its error strata), prints the summary,
// and checks every df, SS and F of the key, written into the script, with
// all.equal at a tolerance of 1e-9.
#pragma once

#include <string>

#include "platform/text_dest.h"
#include "reports/exercise.h"

/// The name of the long CSV that the script reads unless told otherwise.
inline constexpr const char* kLongCsvName = "data-long.csv";

/// Writes the script for the current model state after ComputeData. The key
/// holds the rows of the ANOVA table (without the grand mean's row and with
/// the corrected total under the CORRECTED option), values in the units the
/// table prints (sums of squares over SSDivisor). data_file names the long CSV
/// relative to the script's folder. The script ends with one line that says
/// whether the key was reproduced; run by Rscript it exits with status 1 when
/// it was not. With the exercise's names the CSV's columns (named as the
/// names are) are read as text and given R names (RVariableNames, listed in
/// a comment with the names), the factors take their level labels as levels,
/// and the model, the strata and the key's rows use the R names.
void WriteAnovaScript(const Exercise& ex, TextDest& dest,
                      const std::string& data_file = kLongCsvName);
