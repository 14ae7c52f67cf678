#include "screen/paging.h"

#include "units/user_io.h"

int16_t PageLines = 0;

void CountLine() {
  PageLines = static_cast<int16_t>(PageLines + 1);
  if (PageLines >= 24) {
    GetLegit("Type space to continue", " ");
    PageLines = 0;
  }
}

void ReserveLines(int16_t n) {
  if (static_cast<int32_t>(PageLines) + n >= 24) {
    PageLines = 25;
    CountLine();
  }
}

void EndLine(TextDest& dest, bool paged) {
  dest.LineEnd();
  if (paged) CountLine();
}
