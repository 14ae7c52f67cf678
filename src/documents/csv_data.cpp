#include "documents/csv_data.h"

#include <string>
#include <vector>

#include "documents/data_layout.h"
#include "model/decomp_matrix.h"
#include "model/factor_names.h"
#include "model/model_state.h"

// Every field written here is a number, a level label such as A1 or a fixed
// column name: none holds a comma, a quote or a line break, so no field needs
// quoting.

namespace {

// "subject" and the between factors, the opening of both headers.
std::string HeaderStart() {
  std::string header = "subject";
  for (int k = Model.NumWithin + 1; k <= Model.NumFactors; ++k) header += "," + FactorName(k);
  return header;
}

// The subject number over the whole design and its between levels.
std::string RowStart(const ObservationLevels& at) {
  std::string row = std::to_string((at.group - 1) * Model.SubjectsPerGroup + at.subject);
  for (int k = Model.NumWithin + 1; k <= Model.NumFactors; ++k)
    row += "," + LevelLabel(k, at.level[k]);
  return row;
}

}  // namespace

void WriteLongCsv(TextDest& dest) {
  std::string header = HeaderStart();
  for (int k = 1; k <= Model.NumWithin; ++k) header += "," + FactorName(k);
  dest.WriteLn(header + ",score");
  for (int32_t obs = 1; obs <= Model.NumObs; ++obs) {
    const ObservationLevels at = LevelsOfObservation(Model, obs);
    std::string row = RowStart(at);
    for (int k = 1; k <= Model.NumWithin; ++k) row += "," + LevelLabel(k, at.level[k]);
    dest.WriteLn(row + "," + ScoreText(obs));
  }
}

void WriteWideCsv(TextDest& dest) {
  const std::vector<WideColumn> columns = WideColumns();
  std::string header = HeaderStart();
  for (const WideColumn& column : columns) header += "," + column.name;
  dest.WriteLn(header);
  for (int32_t n = 1; n <= NumSubjects(); ++n) {
    const int32_t first = (n - 1) * Model.WithinCells;
    std::string row = RowStart(LevelsOfObservation(Model, first + 1));
    for (const WideColumn& column : columns) row += "," + ScoreText(first + column.offset);
    dest.WriteLn(row);
  }
}
