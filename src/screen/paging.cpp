#include "screen/paging.h"

#include <algorithm>
#include <exception>

#include "platform/screen_model.h"
#include "units/user_io.h"

void CountLine() {
  PageLines() = static_cast<int16_t>(PageLines() + 1);
  if (PageLines() >= 24) {
    GetLegit("Type space to continue", " ");
    PageLines() = 0;
  }
}

void ReserveLines(int16_t n) {
  if (static_cast<int32_t>(PageLines()) + n >= 24) {
    PageLines() = 25;
    CountLine();
  }
}

PagedDest::~PagedDest() {
  if (!line_.empty() && std::uncaught_exceptions() == 0) screen_.Write(line_);
}

void PagedDest::Write(std::string_view text) { line_ += text; }

int PagedDest::RowsOf(size_t length) {
  return static_cast<int>(length / static_cast<size_t>(ScreenModel::kCols)) + 1;
}

void PagedDest::LineEnd() {
  const int rows = RowsOf(line_.size());
  // 24 rows of text stand above the pause prompt; a wide line that would
  // push the first of them off the screen waits for the next page.
  if (rows > 1 && PageLines() > 0 && PageLines() + rows > 24) {
    PageLines() = 25;
    CountLine();
  }
  screen_.Write(line_);
  line_.clear();
  screen_.LineEnd();
  for (int r = 0; r < rows; ++r) CountLine();
}

void PagedDest::KeepTogether(int lines) {
  ReserveLines(static_cast<int16_t>(std::clamp(lines, 0, 32767)));
}

void WriteOnPagedScreen(const Report& report) {
  PagedDest screen;
  report(screen, true);
}

void EmptyLineUnlessPaged(TextDest& dest, bool paged) {
  if (!paged) dest.LineEnd();
}
