#include "model/factor_names.h"

char FactorLetter(int k) { return static_cast<char>('A' + k - 1); }

int FactorOfLetter(char letter) { return letter - 'A' + 1; }

std::string FactorName(int k) { return std::string(1, FactorLetter(k)); }

std::string LevelLabel(int k, int level) { return FactorName(k) + std::to_string(level); }

std::string CellLabel(const std::vector<int>& factors, const std::vector<int>& levels,
                      std::string_view separator) {
  std::string label;
  for (size_t h = 0; h < factors.size() && h < levels.size(); ++h) {
    if (h > 0) label += separator;
    label += LevelLabel(factors[h], levels[h]);
  }
  return label;
}

std::string CellLabel(int first_factor, const std::vector<int>& levels,
                      std::string_view separator) {
  std::string label;
  for (size_t h = 0; h < levels.size(); ++h) {
    if (h > 0) label += separator;
    label += LevelLabel(first_factor + static_cast<int>(h), levels[h]);
  }
  return label;
}
