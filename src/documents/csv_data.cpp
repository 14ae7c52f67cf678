#include "documents/csv_data.h"

#include <cstdio>
#include <cstdlib>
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
std::string HeaderStart(const Exercise& ex) {
  std::string header = "subject";
  for (int k = ex.model.NumWithin + 1; k <= ex.model.NumFactors; ++k)
    header += "," + CsvText(FactorName(ex.names, k));
  return header;
}

// The subject number over the whole design and its between levels.
std::string RowStart(const Exercise& ex, const ObservationLevels& at) {
  std::string row = std::to_string((at.group - 1) * ex.model.SubjectsPerGroup + at.subject);
  for (int k = ex.model.NumWithin + 1; k <= ex.model.NumFactors; ++k)
    row += "," + CsvText(LevelLabel(ex.names, k, at.level[k]));
  return row;
}

}  // namespace

std::string CsvText(std::string text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

void WriteLongCsv(const Exercise& ex, TextDest& dest) {
  std::string header = HeaderStart(ex);
  for (int k = 1; k <= ex.model.NumWithin; ++k) header += "," + CsvText(FactorName(ex.names, k));
  dest.WriteLn(header + "," + CsvText(ScoreName(ex.names)));
  for (int32_t obs = 1; obs <= ex.model.NumObs; ++obs) {
    const ObservationLevels at = LevelsOfObservation(ex.model, obs);
    std::string row = RowStart(ex, at);
    for (int k = 1; k <= ex.model.NumWithin; ++k)
      row += "," + CsvText(LevelLabel(ex.names, k, at.level[k]));
    dest.WriteLn(row + "," + ScoreText(ex, obs));
  }
}

void WriteWideCsv(const Exercise& ex, TextDest& dest) {
  const std::vector<WideColumn> columns = WideColumns(ex);
  std::string header = HeaderStart(ex);
  for (const WideColumn& column : columns) header += "," + CsvText(column.name);
  dest.WriteLn(header);
  for (int32_t n = 1; n <= NumSubjects(ex); ++n) {
    const int32_t first = (n - 1) * ex.model.WithinCells;
    std::string row = RowStart(ex, LevelsOfObservation(ex.model, first + 1));
    for (const WideColumn& column : columns) row += "," + ScoreText(ex, first + column.offset);
    dest.WriteLn(row);
  }
}

std::string ExactNumber(double value) {
  char buffer[64];
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (digits == 17 || std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}
