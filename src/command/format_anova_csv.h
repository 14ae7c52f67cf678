// The `anova-csv` format of `kestra make`: anova.csv in every exercise's
// folder, the ANOVA table with the effect sizes, exact p-values and
// sphericity of every fixed term, for a grader who compares with another
// program.
#pragma once

#include <memory>

#include "command/make_formats.h"

std::unique_ptr<MakeFormat> CreateAnovaCsvFormat();
