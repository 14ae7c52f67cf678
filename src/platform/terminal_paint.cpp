// Frame painting for the terminal backend; see terminal_paint.h.
#include "platform/terminal_paint.h"

#include <algorithm>

namespace {

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

void MoveTo(std::string& out, int row, int col) {
  out += "\x1b[";
  AppendNumber(out, row);
  out += ';';
  AppendNumber(out, col);
  out += 'H';
}

// Every colour change names the background too: the DOS screen is black
// behind every colour, whatever the terminal's own default is.
void SetForeground(std::string& out, int dos_color) {
  out += "\x1b[";
  AppendNumber(out, AnsiForeground(dos_color));
  out += ";40m";
}

}  // namespace

int AnsiForeground(int dos_color) {
  int c = dos_color & 15;
  int rgb = (c & 2) | ((c & 1) << 2) | ((c & 4) >> 2);
  return (c & 8) != 0 ? 90 + rgb : 30 + rgb;
}

char PaintedChar(char c) { return (c >= 0x20 && c <= 0x7E) ? c : '?'; }

bool ScreenPainter::ChangedSoon(const ScreenModel& model, int row, int col) const {
  // Rewriting a few unchanged cells costs less than a cursor move over them.
  const auto& shown_row = shown_[static_cast<size_t>(row - 1)];
  for (int c = col + 1; c <= ScreenModel::kCols && c <= col + kShortGap; ++c) {
    const ScreenCell& cell = model.At(c, row);
    const ScreenCell& shown = shown_row[static_cast<size_t>(c - 1)];
    if (shown.ch != PaintedChar(cell.ch) || shown.color != cell.color) return true;
  }
  return false;
}

void ScreenPainter::Paint(const ScreenModel& model, std::string& out) {
  out += "\x1b[?25l";  // no cursor flicker while the cells change
  int color = -1;      // colour the terminal draws in; unknown at the frame start
  if (!valid_) {
    out += "\x1b[0;40m\x1b[2J";
    color = -1;
  }
  // Where the terminal's cursor stands, or row 0 when unknown (at the start
  // of a frame, and after the last column, where terminals defer the wrap).
  int at_row = 0;
  int at_col = 0;
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    auto& shown_row = shown_[static_cast<size_t>(r - 1)];
    for (int c = 1; c <= ScreenModel::kCols; ++c) {
      const ScreenCell& cell = model.At(c, r);
      ScreenCell& shown = shown_row[static_cast<size_t>(c - 1)];
      char ch = PaintedChar(cell.ch);
      if (valid_ && shown.ch == ch && shown.color == cell.color &&
          !(at_row == r && at_col == c && ChangedSoon(model, r, c))) {
        continue;
      }
      if (at_row != r || at_col != c) MoveTo(out, r, c);
      if (cell.color != color) {
        SetForeground(out, cell.color);
        color = cell.color;
      }
      out += ch;
      shown = ScreenCell{ch, cell.color};
      if (c < ScreenModel::kCols) {
        at_row = r;
        at_col = c + 1;
      } else {
        at_row = 0;
      }
    }
  }
  valid_ = true;
  MoveTo(out, model.WhereY(), model.WhereX());
  out += "\x1b[?25h";
}

std::string KeptScreenText(const ScreenModel& model) {
  int last = 0;
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    if (!model.RowTrimmed(r).empty()) last = r;
  }
  // Rows the program ended count too, blank or not: an exit message followed
  // by an empty line keeps that line. The row under the cursor is the
  // shell's when the cursor stands at its start.
  if (model.WhereX() > 1) {
    last = std::max(last, model.WhereY());
  } else if (last > 0) {
    last = std::max(last, model.WhereY() - 1);
  }
  std::string text;
  for (int r = 1; r <= last; ++r) {
    std::string row = model.RowTrimmed(r);
    for (char& c : row) c = PaintedChar(c);
    text += row;
    text += "\r\n";
  }
  return text;
}
