// `kestra make --format csv-long,csv-wide,sav,r`: the data files of every
// exercise are those of its data set, the R script comes with the long CSV
// it reads, and a file that two formats share is written and listed once.
#include <gtest/gtest.h>

#include <string>

#include "command/make_run.h"
#include "command/student_exercise.h"
#include "data/compute_data.h"
#include "data/student_params.h"
#include "data/usage_record.h"
#include "documents/csv_data.h"
#include "documents/r_script.h"
#include "documents/sav_file.h"
#include "output/temp_files.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "units/random.h"

namespace {

class MakeDataTest : public ConsoleTest {
 protected:
  TempDir dir_;
};

// The files of the Student data set of the seeds 1, 2, 3 of the design with A
// within (3 levels) and B between (2 levels), 3 subjects per group.
struct Files {
  std::string long_csv, wide_csv, sav, script;
};

Files ExpectedFiles() {
  ResetProgramState();
  Files f;
  if (!MakeStudentExercise(1, 1, 3, {3, 2}, {1, 2, 3})) return f;
  StringDest long_csv("\r\n"), wide_csv("\r\n"), script("\r\n"), sav;
  WriteLongCsv(TheExercise(), long_csv);
  WriteWideCsv(TheExercise(), wide_csv);
  WriteAnovaScript(TheExercise(), script);
  EXPECT_EQ(WriteSavData(TheExercise(), sav), "");
  return {long_csv.Text(), wide_csv.Text(), sav.Text(), script.Text()};
}

TEST_F(MakeDataTest, EveryDataFormatOfOneExercise) {
  const MakeRun run = RunMake({"--within", "1", "--between", "1", "--levels", "3,2", "--seed",
                               "1,2,3", "--format", "csv-long,csv-wide,sav,r", "--out", "one"});
  ASSERT_EQ(run.code, 0) << run.err;
  const Files expected = ExpectedFiles();
  ASSERT_FALSE(expected.long_csv.empty());
  EXPECT_EQ(ReadFile("one/data-long.csv"), expected.long_csv);
  EXPECT_EQ(ReadFile("one/data-wide.csv"), expected.wide_csv);
  EXPECT_EQ(ReadFile("one/anova.R"), expected.script);
  // The SPSS file holds its time of writing: the rest is the same.
  const std::string sav = ReadFile("one/data.sav");
  ASSERT_EQ(sav.size(), expected.sav.size());
  size_t differing = 0;
  for (size_t i = 0; i < sav.size(); ++i) differing += sav[i] != expected.sav[i];
  EXPECT_LE(differing, 17u);  // at most its date and time fields
  // data-long.csv, which csv-long and r both write, is listed once.
  EXPECT_EQ(ReadFile("one/index.csv"),
            "id,seed1,seed2,seed3,files,significant\r\n,1,2,3,"
            "data-long.csv data-wide.csv data.sav anova.R,A B AB\r\n");
}

TEST_F(MakeDataTest, TheRScriptComesWithItsDataInEveryExercise) {
  const MakeRun run = RunMake({"--within", "1", "--levels", "2", "--count", "2", "--secret", "s",
                               "--format", "r", "--out", "class"});
  ASSERT_EQ(run.code, 0) << run.err;
  for (const char* id : {"001", "002"}) {
    SCOPED_TRACE(id);
    const std::string folder = std::string("class/") + id + "/";
    EXPECT_EQ(ReadFile(folder + "data-long.csv").substr(0, 19), "subject,A,score\r\n1,");
    EXPECT_NE(ReadFile(folder + "anova.R").find("\"data-long.csv\""), std::string::npos);
  }
  EXPECT_NE(ReadFile("class/data-long.csv"), ReadFile("class/001/data-long.csv"));
  EXPECT_NE(ReadFile("class/001/data-long.csv"), ReadFile("class/002/data-long.csv"));
}

}  // namespace
