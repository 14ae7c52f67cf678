// The columns a text takes on a terminal or in a plain file: one per
// character (code point) of its UTF-8, so that a design's accented names
// (NFC, one code point a letter) line up in the plain reports' columns.
#pragma once

#include <string>
#include <string_view>

/// The columns of `text`: its bytes that start a UTF-8 character.
int TextColumns(std::string_view text);

/// text left-aligned in `width` columns (blanks after it, counted by
/// TextColumns); a text at least that wide is returned whole.
std::string PadRightColumns(const std::string& text, int width);
