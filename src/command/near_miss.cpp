// Edit distances and the tables of words users give for formats.
#include "command/near_miss.h"

#include <algorithm>

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// Words users give for a format, and what they mean.
constexpr struct {
  // Must be lower case, since FormatSuggestion compares it with the lowered input.
  const char* word;
  const char* meant;
} kFormatAliases[] = {
    {"csv", "csv-long or csv-wide"},
    {"spss", "sav"},
    {"tex", "latex"},
    {"txt", "text"},
    {"plain", "text"},
    {"xml", "moodle"},
    {"quiz", "moodle"},
    {"cloze", "moodle"},
    {"rscript", "r"},
    {"anova", "anova-csv"},
    {"long", "csv-long"},
    {"wide", "csv-wide"},
};

}  // namespace

size_t EditDistance(std::string_view a, std::string_view b) {
  // The optimal string alignment distance, row by row.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  // d[i][j] is the distance between the first i bytes of a and the first j of b; against an empty
  // prefix it is the other's length.
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // A swap counts as one edit: "ab" to "ba" costs d[0][0] + 1 = 1, where substitutions alone
      // give 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

std::string NearestName(std::string_view word, const std::vector<std::string>& known) {
  std::string best;
  // One above the two edits allowed; only a smaller distance replaces it, so the first of equally
  // near names wins.
  size_t best_distance = 3;
  size_t begun = 0;
  std::string begun_name;
  for (const std::string& name : known) {
    if (name.size() > word.size() && name.compare(0, word.size(), word) == 0 && word.size() >= 3) {
      ++begun;
      begun_name = name;
    }
    const size_t distance = EditDistance(word, name);
    // Short words need a closer match: "latx" for "latex" passes (1 + 2 < 5), two edits between
    // three-letter words do not.
    if (distance < best_distance && distance + 2 < std::max(word.size(), name.size())) {
      best_distance = distance;
      best = name;
    }
  }
  if (!best.empty()) return best;
  // A beginning shared by several names is ambiguous and suggests nothing.
  return begun == 1 ? begun_name : std::string();
}

std::string FormatSuggestion(std::string_view word, const std::vector<std::string>& formats) {
  const std::string lower = Lower(word);
  // Looked up before NearestName, where "csv" would be an ambiguous beginning of csv-long and
  // csv-wide.
  for (const auto& alias : kFormatAliases) {
    if (lower == alias.word) return alias.meant;
  }
  for (const std::string& name : formats) {
    if (lower == name) return name;
  }
  return NearestName(lower, formats);
}
