// The SPSS file read back with ReadStat's own reader: the file label, every
// variable's name, label, format, measure and value labels, and every value,
// for designs with and without within and between factors and with decimals.
#include "documents/sav_file.h"

#include <gtest/gtest.h>
#include <readstat.h>

#include <map>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "output/temp_files.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"

namespace {

// Writes a design as an SPSS file into a temporary folder, parses that file again and compares
// what comes back. ReadSav hands one SavContents to ReadStat as the context pointer, and the four
// handlers fill it during the parse. Variables and their value labels arrive through different
// handlers and are joined by the name of the label set. Design gives each observation a different
// score, so a value in the wrong row or column shows up.
struct SavVariable {
  std::string name, label, format, value_labels;
  readstat_measure_t measure;
};

struct SavContents {
  std::string file_label;
  // Stays -1 if the metadata handler is never called, which tells that case from a file with no
  // rows.
  int rows = -1;
  std::vector<SavVariable> variables;
  // Keyed by the name of the label set, which SavVariable::value_labels holds, and then by the
  // labelled value.
  std::map<std::string, std::map<double, std::string>> label_sets;
  std::vector<std::vector<double>> values;  ///< [row][variable]
};

int OnMetadata(readstat_metadata_t* metadata, void* ctx) {
  auto& c = *static_cast<SavContents*>(ctx);
  const char* label = readstat_get_file_label(metadata);
  c.file_label = label != nullptr ? label : "";
  c.rows = readstat_get_row_count(metadata);
  return READSTAT_HANDLER_OK;
}

int OnVariable(int, readstat_variable_t* v, const char* value_labels, void* ctx) {
  auto& c = *static_cast<SavContents*>(ctx);
  // Label and format may come back null, and a std::string must not be built from a null pointer.
  const char* label = readstat_variable_get_label(v);
  const char* format = readstat_variable_get_format(v);
  c.variables.push_back({readstat_variable_get_name(v), label != nullptr ? label : "",
                         format != nullptr ? format : "",
                         value_labels != nullptr ? value_labels : "",
                         readstat_variable_get_measure(v)});
  return READSTAT_HANDLER_OK;
}

int OnValueLabel(const char* set, readstat_value_t value, const char* label, void* ctx) {
  static_cast<SavContents*>(ctx)->label_sets[set][readstat_double_value(value)] = label;
  return READSTAT_HANDLER_OK;
}

int OnValue(int row, readstat_variable_t* v, readstat_value_t value, void* ctx) {
  auto& c = *static_cast<SavContents*>(ctx);
  // Rows and columns count from 0 and grow as values arrive, so no size has to be known
  // beforehand. A cell that is skipped in a widened row reads as 0.
  if (static_cast<int>(c.values.size()) <= row) c.values.resize(static_cast<size_t>(row) + 1);
  auto& r = c.values[static_cast<size_t>(row)];
  const auto index = static_cast<size_t>(readstat_variable_get_index(v));
  if (r.size() <= index) r.resize(index + 1);
  // A missing value becomes a plain number so that rows can be compared with ==; NaN is unequal
  // even to itself.
  r[index] = readstat_value_is_system_missing(value) ? -999999.0 : readstat_double_value(value);
  return READSTAT_HANDLER_OK;
}

SavContents ReadSav(const std::string& path) {
  SavContents c;
  readstat_parser_t* parser = readstat_parser_init();
  readstat_set_metadata_handler(parser, OnMetadata);
  readstat_set_variable_handler(parser, OnVariable);
  readstat_set_value_label_handler(parser, OnValueLabel);
  readstat_set_value_handler(parser, OnValue);
  const readstat_error_t error = readstat_parse_sav(parser, path.c_str(), &c);
  readstat_parser_free(parser);
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value. After an error the caller gets whatever was read so far.
  EXPECT_EQ(error, READSTAT_OK) << readstat_error_message(error);
  return c;
}

class SavFileTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // A fatal failure in SetUp makes GoogleTest skip the test body, so nothing is written without
    // the folder.
    ASSERT_TRUE(dir.Ok());
  }
  // Builds the design and gives observation obs the score 10 x obs + 1.
  void Design(int16_t W, int16_t B, int16_t S, const std::vector<int16_t>& levels) {
    BuildReportDesign(W, B, S, levels);
    // Observations count from 1. The score must fit int16_t, which holds up to observation 3276;
    // the largest design here has 512 observations and reaches 5121.
    for (int32_t obs = 1; obs <= Model.NumObs; ++obs)
      Model.Scores[obs] = static_cast<int16_t>(10 * obs + 1);
  }
  SavContents WriteAndRead() {
    const std::string path = dir.Path("data.sav");
    // The writer returns an empty string on success and a message otherwise, so a failure shows
    // its reason here.
    EXPECT_EQ(WriteSavFile(TheExercise(), path), "");
    return ReadSav(path);
  }
  TempDir dir;
};

TEST_F(SavFileTest, MixedDesignHasLabelledFactorsAndCells) {
  // A, B within (2 and 3 levels), C between (2 levels), 2 subjects per group.
  Design(2, 1, 2, {2, 3, 2});
  const SavContents c = WriteAndRead();
  EXPECT_EQ(c.file_label, "A2 x B3 x C2 (A, B within, C between), S = 2");
  EXPECT_EQ(c.rows, 4);
  const std::vector<std::vector<std::string>> expected = {
      // name, label, format
      {"subject", "Subject", "F8.0"},
      {"C", "Factor C (between subjects)", "F8.0"},
      {"A1_B1", "A at level 1, B at level 1", "F8.0"},
      {"A1_B2", "A at level 1, B at level 2", "F8.0"},
      {"A1_B3", "A at level 1, B at level 3", "F8.0"},
      {"A2_B1", "A at level 2, B at level 1", "F8.0"},
      {"A2_B2", "A at level 2, B at level 2", "F8.0"},
      {"A2_B3", "A at level 2, B at level 3", "F8.0"},
  };
  // Fatal, because the loop below indexes the variables by the expected count.
  ASSERT_EQ(c.variables.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i][0]);
    EXPECT_EQ(c.variables[i].name, expected[i][0]);
    EXPECT_EQ(c.variables[i].label, expected[i][1]);
    EXPECT_EQ(c.variables[i].format, expected[i][2]);
    EXPECT_EQ(c.variables[i].measure, i < 2 ? READSTAT_MEASURE_NOMINAL : READSTAT_MEASURE_SCALE);
  }
  EXPECT_EQ(c.variables[0].value_labels, "");
  // The subject number has no label set, but C must name one, which the lookup with at() below
  // relies on.
  ASSERT_NE(c.variables[1].value_labels, "");
  const std::map<double, std::string> levels = {{1.0, "C1"}, {2.0, "C2"}};
  EXPECT_EQ(c.label_sets.at(c.variables[1].value_labels), levels);
  // Subject n owns observations 6(n - 1) + 1 .. 6n; cell A1_B2 is the third
  // of them (the first within factor changes fastest in the observations).
  const std::vector<std::vector<double>> values = {
      {1, 1, 11, 31, 51, 21, 41, 61},
      {2, 1, 71, 91, 111, 81, 101, 121},
      {3, 2, 131, 151, 171, 141, 161, 181},
      {4, 2, 191, 211, 231, 201, 221, 241},
  };
  // The columns run with the last within factor fastest, unlike the observations. Subject 1
  // therefore takes observations 1, 3, 5 for A1 and then 2, 4, 6 for A2, which gives 11 31 51 21
  // 41 61.
  EXPECT_EQ(c.values, values);
}

TEST_F(SavFileTest, DesignsWithoutWithinOrBetweenFactorsAndOneSubject) {
  struct Case {
    const char* what;
    int16_t W, B, S;
    std::vector<int16_t> levels;
    std::vector<std::string> names;
    std::vector<std::vector<double>> values;
  };
  // Without within factors each subject has a single score column. Among the groups the first
  // between factor changes fastest, so subject 2 is in A2 and B1, and subject 3 in A1 and B2.
  const Case cases[] = {
      {"A, B between",
       0,
       2,
       1,
       {2, 2},
       {"subject", "A", "B", "score"},
       {{1, 1, 1, 11}, {2, 2, 1, 21}, {3, 1, 2, 31}, {4, 2, 2, 41}}},
      {"A within, one subject", 1, 0, 1, {3}, {"subject", "A1", "A2", "A3"}, {{1, 11, 21, 31}}},
      {"no factors", 0, 0, 2, {}, {"subject", "score"}, {{1, 11}, {2, 21}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InitModelState();
    Design(c.W, c.B, c.S, c.levels);
    const SavContents s = WriteAndRead();
    std::vector<std::string> names;
    for (const SavVariable& v : s.variables) names.push_back(v.name);
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(s.values, c.values);
    EXPECT_EQ(s.variables.back().label, c.W == 0 ? "Score" : "A at level 3");
  }
}

TEST_F(SavFileTest, ScoresCarryThePrintedDecimals) {
  BuildSmallExample();  // scores 55 45 | 49 43 | 55 51 | 53 49
  // A negative score smaller than one whole unit: with two decimals -5 must come back as -0.05,
  // sign included.
  Model.Scores[2] = -5;
  SetDecimalPlaces(2);
  const SavContents c = WriteAndRead();
  ASSERT_EQ(c.variables.size(), 4u);
  EXPECT_EQ(c.variables[2].format, "F8.2");
  const std::vector<std::vector<double>> values = {
      {1, 1, 0.55, -0.05}, {2, 1, 0.49, 0.43}, {3, 2, 0.55, 0.51}, {4, 2, 0.53, 0.49}};
  // The doubles are compared exactly, so the file must hold the very value of the literal 0.55,
  // not one that merely prints alike.
  EXPECT_EQ(c.values, values);
}

TEST_F(SavFileTest, ALongDesignNameIsCutToTheFileLabelField) {
  // Nine factors: the short name is longer than the 64 bytes of the label.
  Design(4, 5, 1, {2, 2, 2, 2, 2, 2, 2, 2, 2});
  const SavContents c = WriteAndRead();
  // The nine factors with their levels take 42 characters and the part from the space before the
  // bracket 22, so the cut at 64 falls right after E.
  EXPECT_EQ(c.file_label, "A2 x B2 x C2 x D2 x E2 x F2 x G2 x H2 x I2 (A, B, C, D within, E");
  // Five between factors make 2^5 = 32 groups of one subject; four within factors make 2^4 = 16
  // score columns.
  EXPECT_EQ(c.rows, 32);
  EXPECT_EQ(c.variables.size(), 1u + 5u + 16u);
}

TEST_F(SavFileTest, AFileThatCannotBeCreatedIsReported) {
  Design(0, 0, 2, {});
  // The path is relative, so the test needs a working directory without this folder. The text
  // after the colon is the system's own message.
  EXPECT_EQ(WriteSavFile(TheExercise(), "no-such-folder/data.sav"),
            "cannot create file \"no-such-folder/data.sav\": No such file or directory");
}

}  // namespace
