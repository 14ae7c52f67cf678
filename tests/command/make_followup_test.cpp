// `kestra make` and the follow-up tests: --format followup-csv writes
// followup.csv beside every exercise's other files, the CSV of that
// exercise's data; --options FOLLOWUP+ adds the report to key.txt after the
// effect sizes, a section to key.tex, and to the Moodle question the pairs
// of one main effect and the report in its feedback; without the word
// every file stays as it was.
#include <gtest/gtest.h>

#include <string>

#include "command/make_run.h"
#include "data/compute_data.h"
#include "data/student_params.h"
#include "data/usage_record.h"
#include "documents/followup_csv.h"
#include "output/temp_files.h"
#include "platform/text_dest.h"
#include "reports/effect_size_report.h"
#include "reports/exercise.h"
#include "reports/followup_report.h"
#include "reports/report_fixture.h"
#include "test_support.h"

namespace {

class MakeFollowupTest : public ConsoleTest {
 protected:
  TempDir dir_;
};

const std::vector<std::string> kDesign = {"--within", "2",     "--between",  "1",
                                          "--levels", "3,3,2", "--subjects", "4"};

// The Student exercise of kDesign that `kestra make` makes from these seeds,
// in the interactive exercise (make keeps its own exercises to itself).
void StudentExercise(const std::array<int, 3>& seeds, bool effects, bool followup) {
  ResetProgramState();
  ::Run.RecordOn = false;
  ::Run.Effects = effects;
  ::Run.Followup = followup;
  BuildReportDesign(2, 1, 4, {3, 3, 2});
  SetRandomSeeds(Seeds, seeds[0], seeds[1], seeds[2]);
  DrawRecordFileName(Seeds);  // as Student mode does before its first data set
  ChooseRandomEstimates(Model, Seeds);
  ASSERT_TRUE(ComputeData(Model, ::Run));
}

std::vector<std::string> With(std::vector<std::string> more) {
  std::vector<std::string> args = kDesign;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(MakeFollowupTest, FollowupCsvIsTheCsvOfTheExercise) {
  const MakeRun run =
      RunMake(With({"--seed", "4,5,6", "--format", "followup-csv,csv-long", "--out", "set"}));
  ASSERT_EQ(run.code, 0) << run.err;
  StudentExercise({4, 5, 6}, false, false);
  StringDest csv("\r\n");
  WriteFollowupCsv(TheExercise(), csv);
  EXPECT_EQ(ReadFile("set/followup.csv"), csv.Text());
  EXPECT_EQ(csv.Text().rfind("family,term,by,contrast,estimate,se,df1,df2,statistic,p,p_tukey,"
                             "p_holm,p_bonferroni\r\n",
                             0),
            0u);
  // Pairs: A 3, B 3, C 1; simple effects: of A at B (3 x (1 + 3)) and at C
  // (2 x 4), of B at A (3 x 4) and at C (2 x 4), of C at A and at B (3 x 2
  // each); and the header.
  EXPECT_EQ(Count(csv.Text(), "\n"), 7u + 12 + 8 + 12 + 8 + 6 + 6 + 1);
  EXPECT_NE(csv.Text().find("\r\nsimple,C,B2,,,,1,"), std::string::npos);
  EXPECT_NE(csv.Text().find("\r\nsimple-pairwise,A,C2,A1 - A3,"), std::string::npos);
}

TEST_F(MakeFollowupTest, FollowupWordAddsTheReportToEveryKey) {
  ASSERT_EQ(
      RunMake(With({"--seed", "4,5,6", "--format", "text,latex,moodle", "--out", "plain"})).code,
      0);
  ResetProgramState();
  const MakeRun run = RunMake(With({"--seed", "4,5,6", "--options", "EFFECTS+ followup+",
                                    "--format", "text,latex,moodle", "--out", "fu"}));
  ASSERT_EQ(run.code, 0) << run.err;
  StudentExercise({4, 5, 6}, true, true);
  StringDest effects("\r\n");
  WriteEffectSizesPlain(TheExercise(), effects, false);
  StringDest followup("\r\n");
  WriteFollowupPlain(TheExercise(), followup, false);
  EXPECT_EQ(ReadFile("fu/key.txt"),
            ReadFile("plain/key.txt") + "\r\n\r\n" + effects.Text() + "\r\n\r\n" + followup.Text());
  EXPECT_EQ(ReadFile("fu/problem.txt"), ReadFile("plain/problem.txt"));

  const std::string tex = ReadFile("fu/key.tex");
  const size_t anova = tex.find("\\section*{ANOVA table}");
  const size_t section = tex.find("\\section*{Follow-up tests}");
  ASSERT_NE(section, std::string::npos);
  EXPECT_LT(anova, section);
  EXPECT_EQ(ReadFile("plain/key.tex").find("Follow-up"), std::string::npos);
  EXPECT_EQ(ReadFile("fu/problem.tex"), ReadFile("plain/problem.tex"));

  // The quiz: three pairs of A (its first factor of three levels), each a
  // difference and a Tukey choice, and the report in the feedback.
  const std::string quiz = ReadFile("fu/quiz.xml");
  EXPECT_NE(quiz.find("Compare the marginal means of A pair by pair"), std::string::npos);
  EXPECT_EQ(Count(quiz, "MULTICHOICE:"), 3u);
  EXPECT_NE(quiz.find("<h3>Follow-up tests</h3>\n<pre>\nFOLLOW-UP TESTS:"), std::string::npos);
  EXPECT_EQ(ReadFile("plain/quiz.xml").find("Follow-up"), std::string::npos);
}

}  // namespace
