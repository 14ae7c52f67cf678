// The whole state of the program at once: every global back to its start
// value, each set by its owner's init routine. The program starts from these
// values; tests and the fuzzers call it between runs in one process.
#pragma once

#include "reports/exercise.h"

/// The exercise of the interactive program: its one owner, reached by this
/// accessor from the driver's dialogs and menus (called through tables of
/// plain functions), which pass it, or its parts, to everything below.
Exercise& TheExercise();

/// Sets every global of the program back to its start value (closing an
/// open output file or usage record silently) and installs the interactive
/// progress lines.
void ResetProgramState();
