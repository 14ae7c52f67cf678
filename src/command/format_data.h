// The data formats of `kestra make`: the data set of every exercise in the
// files that R, JASP, jamovi and SPSS open as they stand, and the R script
// that reproduces its key.
#pragma once

#include <memory>

#include "command/make_formats.h"

/// csv-long: data-long.csv, one row per score.
std::unique_ptr<MakeFormat> CreateLongCsvFormat();

/// csv-wide: data-wide.csv, one row per subject.
std::unique_ptr<MakeFormat> CreateWideCsvFormat();

/// sav: data.sav, the wide layout as an SPSS file.
std::unique_ptr<MakeFormat> CreateSavFormat();

/// r: anova.R and data-long.csv, the long CSV that the script reads from its
/// own folder (the same file as csv-long's when both are chosen).
std::unique_ptr<MakeFormat> CreateRScriptFormat();
