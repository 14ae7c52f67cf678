/*
 * Turns free texts into distinct identifiers, one for each input and in the same order. Both
 * functions fold the characters, repair the first letter, step round reserved words and only then
 * number duplicates, because the earlier steps can make different texts equal. The set of taken
 * names lives for one call, so names that must differ have to be passed together.
 */
#include "documents/variable_names.h"

#include <set>
#include <string_view>

namespace {

bool Letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// text with every character outside `kept` (besides letters and digits) as
// one `filler` a run, none at either end.
std::string Folded(const std::string& text, std::string_view kept, char filler) {
  std::string name;
  bool gap = false;
  for (const char c : text) {
    if (Letter(c) || Digit(c) || kept.find(c) != std::string_view::npos) {
      // The filler waits for the next kept character, so runs at either end leave none: "Reaction
      // time (ms)" with '.' gives "Reaction.time.ms".
      if (gap && !name.empty()) name += filler;
      gap = false;
      name += c;
    } else {
      gap = true;
    }
  }
  return name;
}

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

std::vector<std::string> RVariableNames(const std::vector<std::string>& texts) {
  static const std::set<std::string> kReserved = {
      "if",          "else",     "repeat",      "while",         "function", "for", "next",
      "break",       "TRUE",     "FALSE",       "NULL",          "Inf",      "NaN", "NA",
      "NA_integer_", "NA_real_", "NA_complex_", "NA_character_", "in"};
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (const std::string& text : texts) {
    std::string name = Folded(text, "_", '.');
    // This also catches an empty result, which becomes "X", and a leading '_', which Folded keeps
    // here.
    if (name.empty() || !Letter(name[0])) name = "X" + name;
    if (kReserved.count(name) != 0) name += ".";
    std::string unique = name;
    // Generated names count as taken too: "a", "a", "a.2" give "a", "a.2", "a.2.2".
    for (int n = 2; taken.count(unique) != 0; ++n) unique = name + "." + std::to_string(n);
    taken.insert(unique);
    names.push_back(unique);
  }
  return names;
}

std::vector<std::string> SpssVariableNames(const std::vector<std::string>& texts) {
  constexpr size_t kMostBytes = 64;
  static const std::set<std::string> kReserved = {"ALL", "AND", "BY",  "EQ", "GE", "GT",  "LE",
                                                  "LT",  "NE",  "NOT", "OR", "TO", "WITH"};
  std::vector<std::string> names;
  std::set<std::string> taken;  // upper case: SPSS compares names in any case
  for (const std::string& text : texts) {
    std::string name = Folded(text, "", '_');
    if (name.empty() || !Letter(name[0])) name = "V" + name;
    // No reserved word begins with V, so the prefix is enough: "by" becomes "Vby".
    if (kReserved.count(Upper(name)) != 0) name = "V" + name;
    // Cut before the duplicate test, since long names may differ only past byte 64. Folded leaves
    // only ASCII, so no character is split.
    name = name.substr(0, kMostBytes);
    std::string unique = name;
    for (int n = 2; taken.count(Upper(unique)) != 0; ++n) {
      const std::string suffix = "_" + std::to_string(n);
      // The suffix replaces the tail of a full-length name: "_2" leaves 62 bytes of it, "_10"
      // leaves 61.
      unique = name.substr(0, kMostBytes - suffix.size()) + suffix;
    }
    taken.insert(Upper(unique));
    names.push_back(unique);
  }
  return names;
}
