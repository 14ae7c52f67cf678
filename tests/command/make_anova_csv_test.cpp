// `kestra make --format anova-csv`: anova.csv beside every exercise's other
// files, listed in index.csv, holding the ANOVA CSV of that exercise's data;
// --options EFFECTS+ adds the effect sizes to key.txt.
#include <gtest/gtest.h>

#include <algorithm>

#include "command/make_run.h"
#include "command/student_exercise.h"
#include "command/student_seeds.h"
#include "data/compute_data.h"
#include "data/student_params.h"
#include "data/usage_record.h"
#include "documents/anova_csv.h"
#include "output/temp_files.h"
#include "platform/text_dest.h"
#include "reports/effect_size_report.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "test_support.h"

namespace {

class MakeAnovaCsvTest : public ConsoleTest {
 protected:
  TempDir dir_;
};

const std::vector<std::string> kDesign = {"--within", "2",     "--between",  "1",
                                          "--levels", "3,3,2", "--subjects", "5"};

// The Student exercise of kDesign that `kestra make` makes from these seeds,
// in the interactive exercise (make keeps its own exercises to itself).
void StudentExercise(const std::array<int, 3>& seeds, bool effects) {
  ResetProgramState();
  ::Run.RecordOn = false;
  ::Run.Effects = effects;
  ASSERT_TRUE(MakeStudentExercise(2, 1, 5, {3, 3, 2}, seeds));
}

std::vector<std::string> With(std::vector<std::string> more) {
  std::vector<std::string> args = kDesign;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(MakeAnovaCsvTest, EveryExerciseHasItsAnovaCsv) {
  const MakeRun run =
      RunMake(With({"--count", "2", "--secret", "s", "--format", "anova-csv", "--out", "set"}));
  ASSERT_EQ(run.code, 0) << run.err;
  const auto seeds1 = DeriveStudentSeeds("s", "001");
  const auto seeds2 = DeriveStudentSeeds("s", "002");
  auto text = [](const std::array<int, 3>& s) {
    return std::to_string(s[0]) + "," + std::to_string(s[1]) + "," + std::to_string(s[2]);
  };
  EXPECT_EQ(ReadFile("set/index.csv"), "id,seed1,seed2,seed3,files,significant\r\n001," +
                                           text(seeds1) +
                                           ",001/anova.csv,A B AB AC BC ABC\r\n002," +
                                           text(seeds2) + ",002/anova.csv,A B AB C AC BC ABC\r\n");
  EXPECT_NE(ReadFile("set/001/anova.csv"), ReadFile("set/002/anova.csv"));

  // The second student's file is the CSV of the data set of its seeds.
  StudentExercise(seeds2, false);
  // kestra make's table has the name column; the interactive export's has not.
  StringDest csv("\r\n"), exported("\r\n");
  WriteNamedAnovaCsv(TheExercise(), csv);
  WriteAnovaCsv(TheExercise(), exported);
  EXPECT_EQ(ReadFile("set/002/anova.csv"), csv.Text());
  EXPECT_EQ(csv.Text().rfind("term,name,df,SS,MS,F,p,error,error_df,", 0), 0u);
  EXPECT_EQ(exported.Text().rfind("term,df,SS,MS,F,p,error,error_df,", 0), 0u);
  EXPECT_NE(csv.Text().find("\nABC,A x B x C,"), std::string::npos);
  EXPECT_NE(csv.Text().find("\nTOTAL,TOTAL,"), std::string::npos);
  // u, A, B, AB, C, AC, BC, ABC, four subject terms, TOTAL and the header.
  EXPECT_EQ(std::count(csv.Text().begin(), csv.Text().end(), '\n'), 14);
}

TEST_F(MakeAnovaCsvTest, EffectsWordAddsTheReportToTheKey) {
  ASSERT_EQ(RunMake(With({"--seed", "4,5,6", "--out", "plain"})).code, 0);
  const MakeRun run = RunMake(With({"--seed", "4,5,6", "--options", "effects+", "--out", "fx"}));
  ASSERT_EQ(run.code, 0) << run.err;
  StudentExercise({4, 5, 6}, true);
  StringDest report("\r\n");
  WriteEffectSizesPlain(TheExercise(), report, false);
  EXPECT_EQ(ReadFile("fx/key.txt"), ReadFile("plain/key.txt") + "\r\n\r\n" + report.Text());
  EXPECT_EQ(ReadFile("fx/problem.txt"), ReadFile("plain/problem.txt"));
}

}  // namespace
