// The output file: the one text file that receives a copy of every report
// while the disk-file option is on (and, in Student mode, the saved problem
// and solution). It is opened with a name the user types, begins with the
// notepad, and stays open across passes until it is closed.
#pragma once

#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/session.h"

// The file itself and whether it is open are the session's
// (TheSession().output, units/session.h); these are what the dialogs do with it.

/// Asks for the name below the options prompt, opens the file carefully
/// (asking before an existing file is replaced), takes notepad lines, writes
/// the whole notepad and one blank at the top of the file, and draws the
/// settings screen again. The output flags are left to the caller. Escape or an
/// empty name at a name question leaves it: false, no file is opened, and the
/// settings screen is drawn again.
bool OpenOutputFile(const OutputSettings& out, const RunSettings& run);

/// Closes the output file; when any write to it failed, says so in one line
/// at the cursor. Sets no flag.
void CloseOutputFile();

/// Flushes and closes the output file if it is open, silently (exit paths).
void CloseOutputFileAtExit();

/// Pushes what was written to the output file onto the disk now, so that
/// nothing is lost if the run is killed; the first failed write is reported in
/// one line at the cursor. Called after every report copied to the file.
void FlushOutputFile();
