#include "command/toml_nesting.h"

namespace {

// Skips the string that starts at text[i] (a quote), returns the index after
// it; basic strings ("..." and """...""") take backslash escapes, literal
// strings ('...' and '''...''') none. line counts the line ends passed.
size_t SkipString(std::string_view text, size_t i, int& line) {
  const char quote = text[i];
  const bool triple = text.substr(i, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''");
  size_t k = i + (triple ? 3 : 1);
  while (k < text.size()) {
    const char c = text[k];
    if (c == '\\' && quote == '"') {
      if (k + 1 < text.size() && text[k + 1] == '\n') ++line;
      k += 2;
      continue;
    }
    if (c == '\n') {
      ++line;
      if (!triple) return k;  // an unclosed string ends at the line end (the parser says so)
    }
    if (c == quote) {
      if (!triple) return k + 1;
      if (text.substr(k, 3) == std::string_view(quote == '"' ? "\"\"\"" : "'''")) return k + 3;
    }
    ++k;
  }
  return k;
}

}  // namespace

int TomlTooDeepLine(std::string_view text, int most) {
  int line = 1;
  int open = 0;            // brackets and braces open: arrays, inline tables, a header
  int header = 0;          // levels of the last [table.header]
  int key_dots = 0;        // dots of the key being read
  bool in_key = true;      // reading a key (before its '='), not a value
  bool in_header = false;  // inside the brackets of a [table.header] at the start of a line
  bool line_start = true;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"' || c == '\'') {
      i = SkipString(text, i, line);
      line_start = false;
      continue;
    }
    if (c == '#') {
      while (i < text.size() && text[i] != '\n') ++i;
      continue;
    }
    switch (c) {
      case '\n':
        ++line;
        if (open == 0) {
          in_key = true;
          key_dots = 0;
        }
        line_start = true;
        ++i;
        continue;
      case ' ':
      case '\t':
      case '\r':
        ++i;
        continue;
      case '[':
        if (line_start && open == 0) {
          in_header = true;
          header = 0;
        }
        ++open;
        break;
      case '{':
        ++open;
        in_key = true;
        key_dots = 0;
        break;
      case ']':
      case '}':
        if (open > 0) --open;
        if (in_header && open == 0) {
          in_header = false;
          header = key_dots + 1;
          key_dots = 0;
        }
        break;
      case '.':
        if (in_key || in_header) ++key_dots;
        break;
      case '=':
        in_key = false;
        key_dots = 0;
        break;
      case ',':
        in_key = true;  // a key follows in an inline table; in an array the count only grows
        key_dots = 0;
        break;
      default:
        break;
    }
    line_start = false;
    if (header + open + key_dots + 1 > most) return line;
    ++i;
  }
  return 0;
}
