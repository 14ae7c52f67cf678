/*
 * Labels come in two layers: letter forms computed from the factor number alone, and forms that
 * look in a DesignNames first and fall back to the letters. Cell labels, term names and the legend
 * are joined from these. RepeatedColumn builds the column names of the data files from the same
 * labels and looks for two that are equal. Nothing is kept between calls except one constant empty
 * DesignNames.
 */
#include "model/factor_names.h"

#include <map>

// Level labels of a factor without a name do not count, just as the lookups below ignore them.
bool DesignNames::Empty() const {
  if (!score.empty() || !unit.empty() || !scenario.empty()) return false;
  for (const FactorNaming& factor : factors)
    if (!factor.name.empty()) return false;
  return true;
}

// The size test comes before the access, so callers may pass a k beyond the factors listed, or 0,
// and get false.
bool DesignNames::Names(int k) const {
  return k >= 1 && static_cast<size_t>(k) <= factors.size() &&
         !factors[static_cast<size_t>(k - 1)].name.empty();
}

const DesignNames& NoNames() {
  static const DesignNames kNone;
  return kNone;
}

// No range check: k must be at least 1, and the 11 factors a model may have end at 'K'.
char FactorLetter(int k) { return static_cast<char>('A' + k - 1); }

int FactorOfLetter(char letter) { return letter - 'A' + 1; }

std::string FactorName(int k) { return std::string(1, FactorLetter(k)); }

std::string LevelLabel(int k, int level) { return FactorName(k) + std::to_string(level); }

std::string CellLabel(const std::vector<int>& factors, const std::vector<int>& levels,
                      std::string_view separator) {
  return CellLabel(NoNames(), factors, levels, separator);
}

std::string CellLabel(int first_factor, const std::vector<int>& levels,
                      std::string_view separator) {
  return CellLabel(NoNames(), first_factor, levels, separator);
}

std::string FactorName(const DesignNames& names, int k) {
  return names.Names(k) ? names.factors[static_cast<size_t>(k - 1)].name : FactorName(k);
}

// A named factor with too few labels still gets text: level 4 of factor 2 with three labels reads
// "B4".
std::string LevelLabel(const DesignNames& names, int k, int level) {
  if (names.Names(k)) {
    const std::vector<std::string>& labels = names.factors[static_cast<size_t>(k - 1)].levels;
    if (level >= 1 && static_cast<size_t>(level) <= labels.size())
      return labels[static_cast<size_t>(level - 1)];
  }
  return LevelLabel(k, level);
}

std::string CellLabel(const DesignNames& names, const std::vector<int>& factors,
                      const std::vector<int>& levels, std::string_view separator) {
  std::string label;
  // Stops at the shorter of the two lists, so an unmatched factor or level is left out.
  for (size_t h = 0; h < factors.size() && h < levels.size(); ++h) {
    if (h > 0) label += separator;
    label += LevelLabel(names, factors[h], levels[h]);
  }
  return label;
}

std::string CellLabel(const DesignNames& names, int first_factor, const std::vector<int>& levels,
                      std::string_view separator) {
  std::string label;
  for (size_t h = 0; h < levels.size(); ++h) {
    if (h > 0) label += separator;
    label += LevelLabel(names, first_factor + static_cast<int>(h), levels[h]);
  }
  return label;
}

// For t = 6 and three factors, t - 1 = 5 is binary 101, which gives factors 1 and 3.
std::vector<int> FixedTermFactors(int num_factors, int t) {
  std::vector<int> factors;
  for (int k = 1; k <= num_factors; ++k)
    if (((t - 1) >> (k - 1)) & 1) factors.push_back(k);
  return factors;
}

std::string TermFactorNames(const DesignNames& names, const std::vector<int>& factors) {
  std::string text;
  for (size_t h = 0; h < factors.size(); ++h)
    text += (h > 0 ? " x " : "") + FactorName(names, factors[h]);
  return text;
}

std::string ScoreName(const DesignNames& names) {
  return names.score.empty() ? std::string("score") : names.score;
}

// The lines keep factor order, with the score last; a unit without a score name still gets a line
// of its own.
std::vector<std::string> NamesLegend(const DesignNames& names, int factors) {
  std::vector<std::string> lines;
  for (int k = 1; k <= factors; ++k) {
    if (!names.Names(k)) continue;
    std::string line = FactorName(k) + " = " + FactorName(names, k) + ":";
    const std::vector<std::string>& labels = names.factors[static_cast<size_t>(k - 1)].levels;
    for (size_t l = 0; l < labels.size(); ++l)
      line += (l > 0 ? ", " : " ") + std::to_string(l + 1) + " " + labels[l];
    lines.push_back(line);
  }
  if (!names.score.empty()) {
    lines.push_back("Score: " + names.score + (names.unit.empty() ? "" : " (" + names.unit + ")"));
  } else if (!names.unit.empty()) {
    lines.push_back("Score in " + names.unit);
  }
  return lines;
}

// The test is on the ordinary name, so ascii_name has to be filled in whenever name is.
std::string AsciiFactorName(const DesignNames& names, int k) {
  return names.Names(k) ? names.factors[static_cast<size_t>(k - 1)].ascii_name : FactorName(k);
}

std::string AsciiLevelLabel(const DesignNames& names, int k, int level) {
  if (names.Names(k)) {
    const std::vector<std::string>& labels = names.factors[static_cast<size_t>(k - 1)].ascii_levels;
    if (level >= 1 && static_cast<size_t>(level) <= labels.size())
      return labels[static_cast<size_t>(level - 1)];
  }
  return LevelLabel(k, level);
}

std::string AsciiScoreName(const DesignNames& names) {
  return names.score.empty() ? std::string("score") : names.ascii_score;
}

// Here levels counts from 0, with factor k at levels[k - 1], and within must not exceed its size.
std::string RepeatedColumn(const DesignNames& names, const std::vector<int>& levels, int within) {
  const int factors = static_cast<int>(levels.size());
  // Column names are compared as they are (R and CSV tell "B" from "b").
  std::map<std::string, std::string> columns;  // name: what the column is
  std::string twice;
  // Returns false from the first collision on; emplace keeps the earlier entry, so the message can
  // tell what both columns are.
  const auto add = [&](const std::string& name, const std::string& what) {
    const auto [at, fresh] = columns.emplace(name, what);
    if (!fresh && twice.empty()) {
      twice = "[names]: " + what + " and " + at->second + " would both be the column \"" + name +
              "\" of the data files";
    }
    return twice.empty();
  };
  if (!add("subject", "the subject column") || !add(ScoreName(names), "the score")) return twice;
  for (int k = 1; k <= factors; ++k)
    if (!add(FactorName(names, k), "factor " + FactorName(k))) return twice;
  // Past this point all names so far differ, so erasing the score removes no other column. The
  // subject and factor names stay and can still collide with a cell.
  if (within == 0) return {};
  // The wide layout's within cells, the labels joined by "_"; the score
  // gets no column of its own there.
  columns.erase(ScoreName(names));
  std::vector<int> level(static_cast<size_t>(within), 1);
  for (;;) {
    // Distinct labels can join to one text: "a_b" with "c" and "a" with "b_c" both give "a_b_c".
    // The letter form tells in the message which cell is meant.
    const std::string cell = CellLabel(names, 1, level, "_");
    const std::string code = CellLabel(1, level, "_");
    if (!add(cell, "the cell " + code)) return twice;
    int k = within;
    // Steps to the next cell, last factor fastest. With levels 2 and 3, cell (1,3) overflows to
    // (1,1), then the carry gives (2,1). After (2,3) the carry runs off the front, k reaches 0 and
    // all cells are done. Testing k first keeps the index from going below 0.
    while (k >= 1 && ++level[static_cast<size_t>(k - 1)] > levels[static_cast<size_t>(k - 1)]) {
      level[static_cast<size_t>(k - 1)] = 1;
      --k;
    }
    if (k == 0) return {};
  }
}
