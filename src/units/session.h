// The interactive session's own state, held in one value: what lives from
// the start of the interactive program to its end, across passes and
// exercises (the output file, the screen header's rows, paging's line count,
// the menu message, the term-widths page, the usage record file, the
// notepad, the estimate editor's place). It is not an exercise's: `kestra
// make` never reads or writes it, and the interactive program uses it on the
// main thread only. Declared on this low floor so that the screens, the
// output dialogs, data/'s usage record and the driver reach the same value
// through one accessor; the driver resets it (ResetProgramState).
#pragma once

#include <cstdint>
#include <string>

#include "platform/text_dest.h"
#include "units/umalloc.h"
#include "units/unotepad.h"

/// The output file: the one text file that receives a copy of every report
/// while the disk-file option is on. Whether it is open is its file's
/// IsOpen(), asked here and nowhere held again.
struct OutputFileState {
  TextFile file;                  ///< open while the user has it open
  bool failure_reported = false;  ///< a write failure was told once while open
};

/// The rows every dialog screen places itself by, as the screen header
/// sets them (ScreenHeader, screen/screen_header.h).
struct ScreenHeaderRows {
  int16_t top_row = 3;            ///< the first row below the banner
  int16_t file_name_column = 14;  ///< column of the disk-file state in the header
  int16_t file_name_row = 2;      ///< top_row - 1: the header's disk-file row, 0-based
};

/// Where the estimate editor is (driver/estimate_editor.h): kept from one
/// page of its terms to the next within one run of the editor.
struct EstimateEditorState {
  int page = 1;
  int num_pages = 1;
  int first = 1;
  int last = 1;
  std::string keys;  ///< accepted at the page's prompt (without Ctrl-Q)
  IntArPtr typed;    ///< per term: the most parameters that are typed by hand
};

/// Everything the interactive session keeps between its screens.
struct Session {
  OutputFileState output;
  ScreenHeaderRows header;
  /// Lines written to the screen since the last pause or reset (paging,
  /// screen/paging.h; the menus reset it or force a pause).
  int16_t page_lines = 0;
  /// The line the next menu shows on its first row (screen/menu_message.h).
  std::string menu_message;
  /// The page the term-widths dialog shows (output/term_widths.h).
  int16_t term_widths_page = 1;
  /// The Student-mode usage record, open while it is kept (data/usage_record.h).
  TextFile usage_record;
  /// The notepad's lines (units/unotepad.h).
  NotepadState notepad;
  /// The estimate editor's place.
  EstimateEditorState editor;
};

/// The session of the interactive program (one per process, main thread).
Session& TheSession();

/// Start state of the whole session: both files closed silently (their texts
/// kept), every other part at its start value.
void ResetSession();

/// Whether the output file is open: the one answer every screen gives.
inline bool OutputFileIsOpen() { return TheSession().output.file.IsOpen(); }

/// The disk-file state as the header, the options dialog and the settings
/// screen write it: "Open  " or "Closed" (six columns either way).
inline const char* OutputFileStateWord() { return OutputFileIsOpen() ? "Open  " : "Closed"; }
