#include "reports/raw_data.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/data_set.h"
#include "model/factor_names.h"
#include "model/model_state.h"
#include "reports/value_writer.h"
#include "settings/output_settings.h"
#include "units/number_format.h"

void AdvanceFirstFastest(const Exercise& ex, std::vector<int>& levels, int first_factor) {
  for (size_t h = 0; h < levels.size(); ++h) {
    if (levels[h] < ex.model.Levels[first_factor + static_cast<int>(h)]) {
      ++levels[h];
      for (size_t e = 0; e < h; ++e) levels[e] = 1;
      return;
    }
  }
}

void WriteRawData(const Exercise& ex, TextDest& dest, bool /*paged*/) {
  const int w = ex.model.NumWithin;
  const int b = ex.model.NumBetween;
  const int decimals = PrintDecimals(ex);
  int32_t obs = 0;
  std::vector<int> between(static_cast<size_t>(b > 0 ? b : 0), 1);

  for (int g = 1; g <= ex.model.NumGroups; ++g) {
    if (g > 1) dest.LineEnd();
    if (b > 0) {
      dest.Write("Group " + CellLabel(w + 1, between, "") + ":");
      dest.LineEnd();
    }
    // The value field is 2W + gap columns, the gap raised to at least 1, so
    // that a cell label of 2W characters (one-digit levels) and the value
    // end in the same column. A label with two-digit levels is longer: each
    // label stands right-aligned over its field, and where one would not
    // keep a blank before it, every field of the design (header and values
    // alike) widens to the longest label and a blank.
    int32_t field = 4;
    if (w > 0) {
      int32_t gap = 4 - 2 * (w - decimals);
      if (gap < 1) gap = 1;
      field = 2 * w + gap;
      std::vector<std::string> labels;
      std::vector<int> within(static_cast<size_t>(w), 1);
      for (int c = 1; c <= ex.model.WithinCells; ++c) {
        labels.push_back(CellLabel(1, within, ""));
        AdvanceFirstFastest(ex, within, 1);
      }
      for (const auto& label : labels) {
        field = std::max(field, static_cast<int32_t>(label.size()) + 1);
      }
      dest.Write(std::string(8, ' '));
      for (const auto& label : labels) dest.Write(PadLeft(label, field));
      dest.LineEnd();
    }
    const int width = field + 2;
    LineText line;
    LineText value;
    for (int s = 1; s <= ex.model.SubjectsPerGroup; ++s) {
      line.Append("Sub ");
      line.AppendInteger(s, 2);
      line.Append(": ");
      for (int c = 1; c <= ex.model.WithinCells; ++c) {
        ++obs;
        // A value that fills its field would run into the one before it
        // ("50755075"); one blank keeps the scores apart.
        value.Clear();
        value.AppendValue(DataScore(ex.model, obs), width, decimals, ex.out.ValueDivisor);
        const std::string_view text = value.View();
        if (c > 1 && text.size() >= static_cast<size_t>(width - 2) && text.front() != ' ') {
          line.AppendChar(' ');
        }
        line.Append(text);
      }
      line.WriteLineTo(dest);
    }
    AdvanceFirstFastest(ex, between, w + 1);
  }
}
