#include "documents/sav_file.h"

#ifndef KESTRA_NO_READSTAT
#include <readstat.h>
#endif

#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "documents/data_layout.h"
#include "documents/design_words.h"
#include "documents/variable_names.h"
#include "model/decomp_matrix.h"
#include "model/factor_names.h"
#include "model/model_state.h"
#include "reports/value_writer.h"
#include "settings/environment.h"

#ifdef KESTRA_NO_READSTAT

// A build without ReadStat (the browser build) cannot write SPSS files.
std::string SavWriterMissing() {
  return "SPSS files cannot be written: this build of Kestra has no ReadStat";
}

std::string WriteSavData(const Exercise&, TextDest&) { return SavWriterMissing(); }

#else

namespace {

// The file header holds a label of at most 64 bytes.
constexpr size_t kFileLabelBytes = 64;
// SPSS shows at most 16 decimals.
constexpr int kMostShownDecimals = 16;

ssize_t WriteBytes(const void* data, size_t len, void* ctx) {
  static_cast<TextDest*>(ctx)->Write(std::string_view(static_cast<const char*>(data), len));
  return static_cast<ssize_t>(len);
}

struct FreeWriter {
  void operator()(readstat_writer_t* writer) const { readstat_writer_free(writer); }
};

// The display format of the scores: F8.P, widened when a value with P
// decimals ("-0." and P digits) would not fit.
std::string ScoreFormat(const Exercise& ex) {
  const int places =
      PrintDecimals(ex) < kMostShownDecimals ? PrintDecimals(ex) : kMostShownDecimals;
  const int width = places + 3 > 8 ? places + 3 : 8;
  return "F" + std::to_string(width) + "." + std::to_string(places);
}

readstat_variable_t* AddNumber(readstat_writer_t* writer, const std::string& name,
                               const std::string& label, const std::string& format,
                               readstat_measure_t measure) {
  readstat_variable_t* variable =
      readstat_add_variable(writer, name.c_str(), READSTAT_TYPE_DOUBLE, 0);
  if (variable == nullptr) return nullptr;
  readstat_variable_set_label(variable, label.c_str());
  readstat_variable_set_format(variable, format.c_str());
  readstat_variable_set_measure(variable, measure);
  readstat_variable_set_alignment(variable, READSTAT_ALIGNMENT_RIGHT);
  return variable;
}

std::string Reason(readstat_error_t error) {
  return std::string("the SPSS file could not be written: ") + readstat_error_message(error);
}

// ReadStat writes a timestamp as local time; SOURCE_DATE_EPOCH is a time in
// UTC. The time whose local fields are the UTC fields of `seconds`, so that
// the file says the same date and time in every time zone.
time_t LocalForUtc(int64_t seconds) {
  const auto utc_time = static_cast<time_t>(seconds);
  std::tm fields{};
  if (gmtime_r(&utc_time, &fields) == nullptr) return utc_time;
  fields.tm_isdst = -1;
  const time_t local = std::mktime(&fields);
  return local == static_cast<time_t>(-1) ? utc_time : local;
}

// SPSS keeps a variable label of at most 255 bytes and a value label of at
// most 120: a longer name is cut at a character's start.
constexpr size_t kVariableLabelBytes = 255;
constexpr size_t kValueLabelBytes = 120;

std::string CutUtf8(const std::string& text, size_t bytes) {
  if (text.size() <= bytes) return text;
  size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// The variables' names: without names the letters and the cells' labels;
// with names their ASCII forms made valid SPSS names.
std::vector<std::string> VariableNames(const Exercise& ex, const std::vector<WideColumn>& columns) {
  const int W = ex.model.NumWithin, F = ex.model.NumFactors;
  const DesignNames& names = ex.names;
  std::vector<std::string> spss = {"subject"};
  if (names.Empty()) {
    for (int k = W + 1; k <= F; ++k) spss.push_back(FactorName(k));
    for (const WideColumn& column : columns) spss.push_back(column.name);
    return spss;
  }
  for (int k = W + 1; k <= F; ++k) spss.push_back(AsciiFactorName(names, k));
  for (const WideColumn& column : columns) spss.push_back(column.ascii_name);
  return SpssVariableNames(spss);
}

}  // namespace

std::string WriteSavData(const Exercise& ex, TextDest& dest) {
  std::unique_ptr<readstat_writer_t, FreeWriter> owner(readstat_writer_init());
  readstat_writer_t* writer = owner.get();
  if (writer == nullptr) return "the SPSS file could not be written: out of memory";
  readstat_set_data_writer(writer, WriteBytes);
  const std::string file_label = DesignShortName(ex).substr(0, kFileLabelBytes);
  if (const auto e = readstat_writer_set_file_label(writer, file_label.c_str()); e != READSTAT_OK)
    return Reason(e);
  // The header records its creation date and time: SOURCE_DATE_EPOCH's when
  // it is set (a malformed value is refused by kestra make before anything is
  // written, and taken as unset here), otherwise ReadStat takes the clock's.
  if (const SourceDateEpoch epoch = ReadSourceDateEpoch(); epoch.seconds) {
    if (const auto e = readstat_writer_set_file_timestamp(writer, LocalForUtc(*epoch.seconds));
        e != READSTAT_OK)
      return Reason(e);
  }

  const int W = ex.model.NumWithin, F = ex.model.NumFactors;
  const DesignNames& names = ex.names;
  const std::vector<WideColumn> columns = WideColumns(ex);
  const std::vector<std::string> spss = VariableNames(ex, columns);
  std::vector<readstat_variable_t*> variables;
  variables.push_back(AddNumber(writer, "subject", "Subject", "F8.0", READSTAT_MEASURE_NOMINAL));
  for (int k = W + 1; k <= F; ++k) {
    const std::string& name = spss[static_cast<size_t>(k - W)];
    readstat_label_set_t* levels =
        readstat_add_label_set(writer, READSTAT_TYPE_DOUBLE, ("levels_" + name).c_str());
    if (levels == nullptr) return "the SPSS file could not be written: out of memory";
    for (int l = 1; l <= ex.model.Levels[k]; ++l)
      readstat_label_double_value(levels, l,
                                  CutUtf8(LevelLabel(names, k, l), kValueLabelBytes).c_str());
    const std::string label = names.Names(k) ? CutUtf8(FactorName(names, k), kVariableLabelBytes)
                                             : "Factor " + FactorName(k) + " (between subjects)";
    readstat_variable_t* variable =
        AddNumber(writer, name, label, "F8.0", READSTAT_MEASURE_NOMINAL);
    if (variable != nullptr) readstat_variable_set_label_set(variable, levels);
    variables.push_back(variable);
  }
  for (size_t c = 0; c < columns.size(); ++c)
    variables.push_back(AddNumber(writer, spss[static_cast<size_t>(F - W + 1) + c],
                                  CutUtf8(columns[c].label, kVariableLabelBytes), ScoreFormat(ex),
                                  READSTAT_MEASURE_SCALE));
  for (const readstat_variable_t* variable : variables)
    if (variable == nullptr) return "the SPSS file could not be written: out of memory";

  if (const auto e = readstat_begin_writing_sav(writer, &dest, NumSubjects(ex)); e != READSTAT_OK)
    return Reason(e);
  if (const auto e = readstat_validate_metadata(writer); e != READSTAT_OK) return Reason(e);
  for (const readstat_variable_t* variable : variables)
    if (const auto e = readstat_validate_variable(writer, variable); e != READSTAT_OK)
      return Reason(e);
  for (int32_t n = 1; n <= NumSubjects(ex); ++n) {
    const int32_t first = (n - 1) * ex.model.WithinCells;
    const ObservationLevels at = LevelsOfObservation(ex.model, first + 1);
    std::vector<double> row;
    row.push_back(n);
    for (int k = W + 1; k <= F; ++k) row.push_back(at.level[k]);
    for (const WideColumn& column : columns) row.push_back(ScoreValue(ex, first + column.offset));
    if (const auto e = readstat_begin_row(writer); e != READSTAT_OK) return Reason(e);
    for (size_t i = 0; i < row.size(); ++i)
      if (const auto e = readstat_insert_double_value(writer, variables[i], row[i]);
          e != READSTAT_OK)
        return Reason(e);
    if (const auto e = readstat_end_row(writer); e != READSTAT_OK) return Reason(e);
  }
  if (const auto e = readstat_end_writing(writer); e != READSTAT_OK) return Reason(e);
  return "";
}

std::string SavWriterMissing() { return std::string(); }

#endif  // KESTRA_NO_READSTAT

std::string WriteSavFile(const Exercise& ex, const std::string& path) {
  TextFile file;
  if (!file.Open(path, TextFile::Mode::kRewrite))
    return "cannot create file \"" + path + "\": " + file.Error();
  const std::string reason = WriteSavData(ex, file);
  const bool closed = file.Close();
  if (!reason.empty()) return reason;
  if (!closed) return "writing file \"" + path + "\" failed: " + file.Error();
  return "";
}
