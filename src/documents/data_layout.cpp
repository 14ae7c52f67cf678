#include "documents/data_layout.h"

#include <cstdlib>

#include "data/data_set.h"
#include "model/decomp_matrix.h"
#include "model/factor_names.h"
#include "model/model_state.h"
#include "reports/value_writer.h"

int32_t NumSubjects(const Exercise& ex) {
  return int32_t{ex.model.NumGroups} * ex.model.SubjectsPerGroup;
}

std::vector<WideColumn> WideColumns(const Exercise& ex) {
  const int W = ex.model.NumWithin;
  if (W == 0) {
    if (ex.names.score.empty()) return {{"score", "Score", 1, "score"}};
    return {{ex.names.score, ex.names.score, 1, AsciiScoreName(ex.names)}};
  }
  std::vector<WideColumn> columns;
  // level[k] of within factor k; the counter runs with the last factor
  // fastest, while the observation order has the first factor fastest.
  std::vector<int> level(static_cast<size_t>(W) + 1, 1);
  for (int32_t c = 0; c < ex.model.WithinCells; ++c) {
    WideColumn column{"", "", 1, ""};
    int32_t stride = 1;
    for (int k = 1; k <= W; ++k) {
      const int l = level[static_cast<size_t>(k)];
      column.name += (k > 1 ? "_" : "") + LevelLabel(ex.names, k, l);
      column.ascii_name += (k > 1 ? "_" : "") + AsciiLevelLabel(ex.names, k, l);
      column.label +=
          (k > 1 ? ", " : "") + (ex.names.Names(k)
                                     ? FactorName(ex.names, k) + ": " + LevelLabel(ex.names, k, l)
                                     : FactorName(k) + " at level " + std::to_string(l));
      column.offset += (l - 1) * stride;
      stride *= ex.model.Levels[k];
    }
    columns.push_back(column);
    for (int k = W; k >= 1; --k) {
      if (++level[static_cast<size_t>(k)] <= ex.model.Levels[k]) break;
      level[static_cast<size_t>(k)] = 1;
    }
  }
  return columns;
}

std::string ScoreText(const Exercise& ex, int32_t obs) {
  const int32_t score = DataScore(ex.model, obs);
  const auto places = static_cast<size_t>(PrintDecimals(ex));
  std::string digits = std::to_string(std::abs(score));
  if (places > 0) {
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, ".");
  }
  return (score < 0 ? "-" : "") + digits;
}

double ScoreValue(const Exercise& ex, int32_t obs) {
  const std::string text = ScoreText(ex, obs);
  // strtod rounds correctly like from_chars, which not every standard
  // library offers for floating point; the program never leaves the C
  // locale, so the decimal point is '.'.
  return std::strtod(text.c_str(), nullptr);
}
