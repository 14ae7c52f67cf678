// The nesting scan of a TOML text: a small state machine over its characters.
#include "command/toml_nesting.h"

#include <algorithm>
#include <vector>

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
  // base: the level of the keys (or, in an array, the values) where the scan
  // stands; one entry per open bracket or brace holds the base outside it.
  struct Open {
    char bracket;
    int outer_base;
  };
  std::vector<Open> open;
  int header = 0;          // levels of the last [table.header]
  int base = 0;            // levels above the key being read
  int key_dots = 0;        // dots of the key being read
  int value_level = 0;     // the level of the value after the last '='
  bool in_key = true;      // reading a key (before its '='), not a value
  bool in_header = false;  // inside the brackets of a [table.header] at the start of a line
  bool line_start = true;
  int line = 1;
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
        if (open.empty() && !in_header) {
          in_key = true;
          key_dots = 0;
          base = header;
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
        if (line_start && open.empty()) {
          in_header = true;
          key_dots = 0;
        }
        [[fallthrough]];
      case '{':
        open.push_back(Open{c, base});
        if (!in_header) {
          base = value_level;
          value_level = base + 1;
          in_key = c == '{';
          key_dots = 0;
        }
        break;
      case ']':
      case '}':
        if (!open.empty()) {
          base = open.back().outer_base;
          open.pop_back();
        }
        if (in_header && open.empty()) {
          in_header = false;
          header = key_dots + 1;
          base = header;
          key_dots = 0;
        }
        break;
      case '.':
        if (in_key || in_header) ++key_dots;
        break;
      case '=':
        value_level = base + key_dots + 1;
        in_key = false;
        key_dots = 0;
        break;
      case ',':
        in_key = !open.empty() && open.back().bracket == '{';
        key_dots = 0;
        if (!open.empty() && open.back().bracket == '[') value_level = base + 1;
        break;
      default:
        break;
    }
    line_start = false;
    const int level = in_header ? key_dots + 1 + static_cast<int>(open.size()) - 1
                                : std::max(base + key_dots + 1, value_level);
    if (level > most) return line;
    ++i;
  }
  return 0;
}
