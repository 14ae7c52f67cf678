// Data exports: the generated scores as a tab-delimited data file (one line
// per subject) or as an input file for the analysis program (the notepad, a
// header line with the numbers of groups and within cells, one score a line).
// Both replace an existing file of the given name without asking.
#pragma once

#include "model/model_state.h"
#include "settings/run_settings.h"

/// Asks for the name, takes notepad lines, and writes the notepad, the header
/// line and every score; a dot on the screen after every 50 scores.
void WriteAnalysisInputFile(const ModelState& model);

/// Asks for the name and writes one line per subject, its scores in the
/// within cells separated by tabs; a dot on the screen after every 50 scores.
void WriteTabDelimitedFile(const ModelState& model, const RunSettings& run);
