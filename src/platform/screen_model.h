// The 80 x 25 text screen as a DOS console keeps it: a character and a colour
// per cell, a 1-based cursor, immediate wrap after column 80 and scrolling at
// the bottom. Every console backend draws into one of these; the terminal
// renderer paints it and the tests read it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct ScreenCell {
  char ch = ' ';
  uint8_t color = 15;  ///< DOS colour number 0..15
};

class ScreenModel {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;

  ScreenModel();

  /// Blanks every cell (in the current colour) and homes the cursor.
  void Clear();
  /// Moves the cursor; a position outside the screen is ignored.
  void GotoXY(int col, int row);
  int WhereX() const { return col_; }
  int WhereY() const { return row_; }
  void SetColor(int color);
  int Color() const { return color_; }

  /// Writes text at the cursor. CR goes to column 1, LF one row down (same
  /// column), BS one column left; BEL is dropped; every other byte is put as a
  /// character.
  void Write(std::string_view text);
  /// A DOS line end: column 1, then one row down, scrolling at the bottom.
  void LineEnd();

  /// Row r (1-based) as exactly 80 characters.
  std::string Row(int row) const;
  /// Row r with trailing blanks removed.
  std::string RowTrimmed(int row) const;
  const ScreenCell& At(int col, int row) const;

  /// Counts every change, so that a renderer can tell when to repaint.
  uint64_t Version() const { return version_; }
  /// Number of times the screen scrolled since it was made.
  uint64_t Scrolls() const { return scrolls_; }
  /// Number of moves to a position outside the screen (each one ignored).
  uint64_t OutOfRangeMoves() const { return out_of_range_moves_; }

 private:
  void Put(char c);
  void Down();

  std::array<std::array<ScreenCell, kCols>, kRows> cells_;
  int col_ = 1;
  int row_ = 1;
  uint8_t color_ = 15;
  uint64_t version_ = 0;
  uint64_t scrolls_ = 0;
  uint64_t out_of_range_moves_ = 0;
};
