// DOS console semantics of the screen model; see screen_model.h.
#include "platform/screen_model.h"

// The member defaults are set before this body, so the blanks get colour 15 and version_ starts at
// 1.
ScreenModel::ScreenModel() { Clear(); }

void ScreenModel::Clear() {
  for (auto& row : cells_) {
    for (auto& cell : row) cell = ScreenCell{' ', color_};
  }
  col_ = 1;
  row_ = 1;
  ++version_;
}

void ScreenModel::GotoXY(int col, int row) {
  if (col < 1 || col > kCols || row < 1 || row > kRows) {
    // A refused move leaves the cursor and version_ alone, so it asks for no repaint.
    ++out_of_range_moves_;
    return;
  }
  col_ = col;
  row_ = row;
  ++version_;
}

// Keeps the low four bits, so 16 becomes 0; cells already written keep their colour.
void ScreenModel::SetColor(int color) { color_ = static_cast<uint8_t>(color & 15); }

void ScreenModel::Down() {
  if (row_ < kRows) {
    ++row_;
    return;
  }
  // Scroll: rows 2..25 move up, row 25 is blanked.
  for (int r = 0; r + 1 < kRows; ++r)
    cells_[static_cast<size_t>(r)] = cells_[static_cast<size_t>(r + 1)];
  // row_ stays at 25, and the new blank row takes the current colour.
  for (auto& cell : cells_[kRows - 1]) cell = ScreenCell{' ', color_};
  ++scrolls_;
}

void ScreenModel::Put(char c) {
  cells_[static_cast<size_t>(row_ - 1)][static_cast<size_t>(col_ - 1)] = ScreenCell{c, color_};
  // A character put at column 80 of row 25 scrolls at once and leaves the cursor at column 1, row
  // 25.
  if (col_ < kCols) {
    ++col_;
  } else {
    col_ = 1;
    Down();
  }
}

void ScreenModel::Write(std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\r':
        col_ = 1;
        break;
      case '\n':
        Down();
        break;
      case '\b':
        // Moves without erasing, and never back to the row above.
        if (col_ > 1) --col_;
        break;
      case '\a':
        break;
      default:
        Put(c);
        break;
    }
  }
  // One step per call, however long the text.
  ++version_;
}

void ScreenModel::LineEnd() {
  col_ = 1;
  Down();
  ++version_;
}

std::string ScreenModel::Row(int row) const {
  std::string s;
  if (row < 1 || row > kRows) return s;
  s.reserve(kCols);
  for (const auto& cell : cells_[static_cast<size_t>(row - 1)]) s.push_back(cell.ch);
  return s;
}

std::string ScreenModel::RowTrimmed(int row) const {
  std::string s = Row(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

const ScreenCell& ScreenModel::At(int col, int row) const {
  return cells_[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)];
}
