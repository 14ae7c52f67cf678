// The character categories come from utf8proc.
#include "command/shown_text.h"

#include <utf8proc.h>

#include <cstdio>

namespace {

// Pads with zeros to at least the given digits; a larger value takes more, so 0x1F600 with 4 gives
// 1F600. The eight digits of a 32-bit value fit the buffer.
std::string Hex(unsigned value, int digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
  return buffer;
}

}  // namespace

std::string ShownText(std::string_view text, bool keep_line_feeds) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // Unsigned, since a plain char may be negative for bytes from 0x80 up and would then pass the
    // ASCII test below.
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      if (byte == '\n' && keep_line_feeds) {
        out += '\n';
      } else if (byte == '\n') {
        out += "\\n";
      } else if (byte == '\r') {
        out += "\\r";
      } else if (byte == '\t') {
        out += "\\t";
      } else if (byte < 0x20 || byte == 0x7F) {
        out += "\\x" + Hex(byte, 2);
      } else {
        out += static_cast<char>(byte);
      }
      ++i;
      continue;
    }
    utf8proc_int32_t c = 0;
    const auto* at = reinterpret_cast<const utf8proc_uint8_t*>(text.data() + i);
    const utf8proc_ssize_t n =
        utf8proc_iterate(at, static_cast<utf8proc_ssize_t>(text.size() - i), &c);
    // Only one byte is consumed, so decoding starts again at the very next one: E2 82 41 becomes
    // \xE2\x82A and the A is not lost.
    if (n <= 0) {
      out += "\\x" + Hex(byte, 2);
      ++i;
      continue;
    }
    if (Unshown(static_cast<char32_t>(c))) {
      out += "<" + CodePointText(static_cast<char32_t>(c)) + ">";
    } else {
      out.append(text.substr(i, static_cast<size_t>(n)));
    }
    i += static_cast<size_t>(n);
  }
  return out;
}

std::string CodePointText(char32_t c) { return "U+" + Hex(static_cast<unsigned>(c), 4); }

bool Unshown(char32_t c) {
  const auto code = static_cast<utf8proc_int32_t>(c);
  // Tested before the category, because some ignorable characters have a category not listed
  // below: the Hangul filler U+3164 counts as a letter.
  if (utf8proc_get_property(code)->ignorable) return true;
  switch (utf8proc_category(code)) {
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
    case UTF8PROC_CATEGORY_CO:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CN:
      return true;
    default:
      return false;
  }
}
