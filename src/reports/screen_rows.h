// The destination of a paged report: the screen counts rows, not lines. A
// line wider than the 80 columns of the screen wraps onto further rows, and
// a pause that counts it as one line would let its first rows, or the lines
// above it, scroll away before the user has read them.
#pragma once

#include <string>
#include <string_view>

#include "platform/text_dest.h"

/// Stands in for the destination of a report. When the report is paged it
/// holds each line until its end; a line of r rows (r > 1) that would not
/// fit below the lines counted so far is preceded by the pause, and its rows
/// after the first are counted when it ends (the caller's EndLine counts the
/// first). When the report is not paged everything goes straight through.
class ScreenRowsDest final : public TextDest {
 public:
  ScreenRowsDest(TextDest& dest, bool paged) : dest_(dest), paged_(paged) {}
  /// Writes what is still held (a line the report did not end), unless the
  /// report is being left by an exception, such as the end of input at a
  /// pause.
  ~ScreenRowsDest() override;
  ScreenRowsDest(const ScreenRowsDest&) = delete;
  ScreenRowsDest& operator=(const ScreenRowsDest&) = delete;

  void Write(std::string_view text) override;
  void LineEnd() override;

  /// Screen rows a line of that many characters takes, with the cursor on
  /// the row after it: the console wraps at once after column 80.
  static int RowsOf(size_t length);

 private:
  TextDest& dest_;
  bool paged_;
  std::string line_;
};
