#include "documents/csv_data.h"

#include <string>
#include <vector>

#include "documents/data_layout.h"
#include "model/decomp_matrix.h"
#include "model/factor_names.h"
#include "model/model_state.h"

// Every field written here is a number, a level label, a factor's name or a
// fixed column name. Without names none holds a comma, a quote or a line
// break; a design's names are quoted where they need it.

namespace {

// "subject" and the between factors, the opening of both headers.
std::string HeaderStart(const DesignNames& names) {
  std::string header = "subject";
  for (int k = Model.NumWithin + 1; k <= Model.NumFactors; ++k)
    header += "," + CsvText(FactorName(names, k));
  return header;
}

// The subject number over the whole design and its between levels.
std::string RowStart(const DesignNames& names, const ObservationLevels& at) {
  std::string row = std::to_string((at.group - 1) * Model.SubjectsPerGroup + at.subject);
  for (int k = Model.NumWithin + 1; k <= Model.NumFactors; ++k)
    row += "," + CsvText(LevelLabel(names, k, at.level[k]));
  return row;
}

}  // namespace

std::string CsvText(std::string text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

void WriteLongCsv(TextDest& dest) { WriteLongCsv(dest, NoNames()); }

void WriteWideCsv(TextDest& dest) { WriteWideCsv(dest, NoNames()); }

void WriteLongCsv(TextDest& dest, const DesignNames& names) {
  std::string header = HeaderStart(names);
  for (int k = 1; k <= Model.NumWithin; ++k) header += "," + CsvText(FactorName(names, k));
  dest.WriteLn(header + "," + CsvText(ScoreName(names)));
  for (int32_t obs = 1; obs <= Model.NumObs; ++obs) {
    const ObservationLevels at = LevelsOfObservation(Model, obs);
    std::string row = RowStart(names, at);
    for (int k = 1; k <= Model.NumWithin; ++k)
      row += "," + CsvText(LevelLabel(names, k, at.level[k]));
    dest.WriteLn(row + "," + ScoreText(obs));
  }
}

void WriteWideCsv(TextDest& dest, const DesignNames& names) {
  const std::vector<WideColumn> columns = WideColumns(names);
  std::string header = HeaderStart(names);
  for (const WideColumn& column : columns) header += "," + CsvText(column.name);
  dest.WriteLn(header);
  for (int32_t n = 1; n <= NumSubjects(); ++n) {
    const int32_t first = (n - 1) * Model.WithinCells;
    std::string row = RowStart(names, LevelsOfObservation(Model, first + 1));
    for (const WideColumn& column : columns) row += "," + ScoreText(first + column.offset);
    dest.WriteLn(row);
  }
}
