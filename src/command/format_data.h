// The data formats of `kestra make` that are more than one text file: the
// SPSS file of every exercise and the R script that reproduces its key with
// the long CSV it reads. (The CSV files are rows of the format table that
// the command line writes by their writers alone.)
#pragma once

#include <memory>

#include "command/make_formats.h"

/// sav: data.sav, the wide layout as an SPSS file.
std::unique_ptr<MakeFormat> CreateSavFormat();

/// r: anova.R and data-long.csv, the long CSV that the script reads from its
/// own folder (the same file as csv-long's when both are chosen).
std::unique_ptr<MakeFormat> CreateRScriptFormat();
