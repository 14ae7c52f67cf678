// Paging of screen reports. The paged screen is a destination of its own: it
// counts every screen row a line takes and asks "Type space to continue"
// once 24 rows are counted, so that a report only writes text and ends
// lines. The counter (the session's page_lines, units/session.h) is shared with the menus that
// reset it or force a pause.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/text_dest.h"
#include "units/session.h"

/// Lines written to the screen since the last pause or reset.
inline int16_t& PageLines() { return TheSession().page_lines; }
/// Counts one line; pauses for the space bar once 24 are counted.
void CountLine();
/// Before a block of n lines that should stay together: pauses at once if
/// the block would cross the pause.
void ReserveLines(int16_t n);

/// The paged screen copy of a report, over the console (or, in tests, over
/// any destination). It holds each line until its end, because the screen
/// counts rows, not lines: a line wider than the 80 columns wraps onto
/// further rows, and a pause that counted it as one line would let its first
/// rows, or the lines above it, scroll away unread. A line of r rows (r > 1)
/// that would not fit below the rows counted so far is preceded by the
/// pause; every row is counted when the line ends.
class PagedDest final : public TextDest {
 public:
  explicit PagedDest(TextDest& screen = ScreenDest()) : screen_(screen) {}
  /// Writes what is still held (a line the report did not end), unless the
  /// report is being left by an exception, such as the end of input at a
  /// pause.
  ~PagedDest() override;
  PagedDest(const PagedDest&) = delete;
  PagedDest& operator=(const PagedDest&) = delete;

  void Write(std::string_view text) override;
  void LineEnd() override;
  /// ReserveLines for the block.
  void KeepTogether(int lines) override;

  /// Screen rows a line of that many characters takes, with the cursor on
  /// the row after it: the console wraps at once after column 80.
  static int RowsOf(size_t length);

 private:
  TextDest& screen_;
  std::string line_;
};

/// A report bound to what it reports: writes its text on dest; paged for
/// the screen copy.
using Report = std::function<void(TextDest& dest, bool paged)>;
/// Writes the report as its screen copy, on the paged screen.
void WriteOnPagedScreen(const Report& report);

/// The file copy of a report opens with one empty line, which the paged
/// screen copy leaves out: ends a line on dest unless paged.
void EmptyLineUnlessPaged(TextDest& dest, bool paged);
