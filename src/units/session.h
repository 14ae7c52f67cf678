// The interactive session's own state, held in one value: what lives from the
// start of the interactive program to its end across passes and exercises
// (the output file). It is not an exercise's: `kestra make` never reads or
// writes it, and the interactive program uses it on the main thread only.
// Declared on this low floor so that the screens, the output dialogs and the
// driver reach the same value through one accessor; the driver resets it
// (ResetProgramState).
#pragma once

#include "platform/text_dest.h"

/// The output file: the one text file that receives a copy of every report
/// while the disk-file option is on. Whether it is open is its file's
/// IsOpen(), asked here and nowhere held again.
struct OutputFileState {
  TextFile file;                  ///< open while the user has it open
  bool failure_reported = false;  ///< a write failure was told once while open
};

/// Everything the interactive session keeps between its screens.
struct Session {
  OutputFileState output;
};

/// The session of the interactive program (one per process, main thread).
Session& TheSession();

/// Whether the output file is open: the one answer every screen gives.
inline bool OutputFileIsOpen() { return TheSession().output.file.IsOpen(); }

/// The disk-file state as the header, the options dialog and the settings
/// screen write it: "Open  " or "Closed" (six columns either way).
inline const char* OutputFileStateWord() { return OutputFileIsOpen() ? "Open  " : "Closed"; }
