#include "units/text_columns.h"

int TextColumns(std::string_view text) {
  int columns = 0;
  for (const char c : text) {
    // A continuation byte (10xxxxxx) adds to the character before it.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
  }
  return columns;
}

std::string PadRightColumns(const std::string& text, int width) {
  const int columns = TextColumns(text);
  if (columns >= width) return text;
  return text + std::string(static_cast<size_t>(width - columns), ' ');
}
