// The Teacher action that keeps the data set in the editor as a design file:
// the design, the option words, the decimals and every term's values, so
// that `kestra make --design FILE` makes the same data set again and
// `kestra --design FILE` opens it in Teacher mode. In a run opened on a
// design file, the names and targets of that file are written back too
// (the interactive program does not use them, but a class set does).
#pragma once

#include "documents/design_file.h"

/// Keeps the design file the run was opened on, for SaveDesignFileAction to
/// write its names and targets back; nullptr (and ResetProgramState) keeps
/// none.
void KeepOpenedDesign(const DesignSettings* design);

/// Asks for the file's name and writes the design file, with the usual
/// question before a file is replaced (never appended to: a second copy
/// after the first would be no design file). Names or targets of the opened
/// file that the design no longer has are told, one line each, before the
/// file is said to be saved.
void SaveDesignFileAction();
