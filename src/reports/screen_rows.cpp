#include "reports/screen_rows.h"

#include <exception>

#include "platform/screen_model.h"
#include "screen/paging.h"

ScreenRowsDest::~ScreenRowsDest() {
  if (!line_.empty() && std::uncaught_exceptions() == 0) dest_.Write(line_);
}

void ScreenRowsDest::Write(std::string_view text) {
  if (paged_) {
    line_ += text;
  } else {
    dest_.Write(text);
  }
}

int ScreenRowsDest::RowsOf(size_t length) {
  return static_cast<int>(length / static_cast<size_t>(ScreenModel::kCols)) + 1;
}

void ScreenRowsDest::LineEnd() {
  if (!paged_) {
    dest_.LineEnd();
    return;
  }
  const int rows = RowsOf(line_.size());
  // 24 rows of text stand above the pause prompt; a wide line that would
  // push the first of them off the screen waits for the next page.
  if (rows > 1 && PageLines > 0 && PageLines + rows > 24) {
    PageLines = 25;
    CountLine();
  }
  dest_.Write(line_);
  line_.clear();
  dest_.LineEnd();
  for (int r = 1; r < rows; ++r) CountLine();
}
