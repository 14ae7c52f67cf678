// Paints the screen model into an ANSI terminal: the bytes that make the
// terminal show exactly the 80 x 25 cells and the cursor of the model. Pure:
// it produces bytes and never writes them, so it can be tested without a
// terminal.
#pragma once

#include <array>
#include <string>

#include "platform/screen_model.h"

/// SGR foreground code of a DOS colour number: DOS numbers are BGR, ANSI
/// numbers RGB, so bits 0 and 2 swap; 0-7 are SGR 30-37, 8-15 SGR 90-97.
int AnsiForeground(int dos_color);

/// The character painted for a cell: printable ASCII as it is, anything else
/// (a control byte a program echoed, a byte above 126) as '?', so that no
/// raw control byte ever reaches the terminal.
char PaintedChar(char c);

/// Remembers what the terminal shows, so that a frame repaints only the cells
/// that changed since the last one.
class ScreenPainter {
 public:
  /// Forgets what the terminal shows: the next frame clears the terminal and
  /// paints every cell (after start, resume or resize).
  void Invalidate() { valid_ = false; }

  /// Appends to out the bytes of one frame: the changed cells, each run
  /// placed with an explicit cursor position (the terminal's own wrap at the
  /// last column is never relied on), then the cursor at the model's cursor.
  void Paint(const ScreenModel& model, std::string& out);

 private:
  /// Unchanged runs up to this long between changed cells are rewritten.
  static constexpr int kShortGap = 6;
  /// True if a changed cell follows (row, col) within kShortGap cells.
  bool ChangedSoon(const ScreenModel& model, int row, int col) const;

  std::array<std::array<ScreenCell, ScreenModel::kCols>, ScreenModel::kRows> shown_{};
  bool valid_ = false;
};

/// The model's rows 1 to the last non-blank row or the last row the program
/// ended before the cursor (the cursor's own row when it stands after text),
/// trailing blanks removed, each ended by CR LF: the text left in the normal
/// screen after the program ends, so that an exit or error message stays
/// readable with the empty lines after it. Empty for a blank screen.
std::string KeptScreenText(const ScreenModel& model);
