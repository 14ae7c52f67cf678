// kestra make --jobs: the exercises made at once on several threads give the
// same class set, byte for byte, as made one by one (every format, index.csv
// and quiz.xml in roster order, a design whose decomposition is formed by
// the report's own row workers and whose quiz questions are streamed, the
// PDFs where pdflatex is installed), and
// --jobs takes only a number of jobs from 1 to the most.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "command/folder_snapshot.h"
#include "command/make_run.h"
#include "output/temp_files.h"
#include "platform/child_process.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

class MakeJobsTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // The SPSS file and the PDFs record a creation time.
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  }
  void TearDown() override {
    unsetenv("SOURCE_DATE_EPOCH");
    ConsoleTest::TearDown();
  }
  // Every file below `out` by name, and every folder as "<folder>" (none
  // is left empty or made in excess), after a run with --jobs jobs.
  std::map<std::string, std::string> Made(std::vector<std::string> args, const std::string& out,
                                          const std::string& jobs) {
    ResetProgramState();
    args.insert(args.end(), {"--out", out, "--jobs", jobs});
    const MakeRun run = RunMake(args);
    EXPECT_EQ(run.code, 0) << run.err;
    return Snapshot(out);
  }
  TempDir dir_;
};

TEST_F(MakeJobsTest, EveryNumberOfJobsMakesTheSameClassSet) {
  const std::vector<std::string> args = {
      "--within",   "2",
      "--between",  "1",
      "--levels",   "3,2,2",
      "--subjects", "3",
      "--count",    "37",
      "--secret",   "jobs",
      "--format",   "text,latex,anova-csv,csv-long,csv-wide,sav,r,moodle"};
  const auto one = Made(args, "one", "1");
  // A folder of ten files an exercise, index.csv and quiz.xml.
  ASSERT_EQ(one.size(), 37u * 11 + 2);
  for (const char* jobs : {"2", "8", "64"}) {
    EXPECT_TRUE(Made(args, std::string("o") + jobs, jobs) == one) << "--jobs " << jobs;
  }
}

TEST_F(MakeJobsTest, LargeExercisesOnTheMakersThreads) {
  // The keys' decompositions are long enough (over 4 MB) for the report to
  // form their rows on workers of its own, which must read the model state
  // of the exercise's thread, not their own; each quiz question is too large
  // to be held until its turn, so its worker waits and streams it.
  const std::vector<std::string> args = {"--within",   "5",    "--between", "2",
                                         "--subjects", "20",   "--count",   "3",
                                         "--secret",   "rows", "--format",  "text,moodle"};
  const auto one = Made(args, "one", "1");
  ASSERT_EQ(one.size(), 3u * 3 + 2);
  EXPECT_GT(one.at("001/key.txt").size(), size_t{4} << 20);
  EXPECT_GT(one.at("quiz.xml").size(), size_t{3} * (size_t{4} << 20));
  EXPECT_TRUE(Made(args, "three", "3") == one);
}

TEST_F(MakeJobsTest, PdfsAreTheSameForEveryNumberOfJobs) {
  if (!ProgramInPath("pdflatex")) GTEST_SKIP() << "pdflatex not installed";
  const std::vector<std::string> args = {"--within", "1",        "--levels", "3",        "--count",
                                         "4",        "--secret", "pdf",      "--format", "pdf"};
  const auto one = Made(args, "one", "1");
  ASSERT_EQ(one.size(), 4u * 3 + 1);
  EXPECT_TRUE(Made(args, "four", "4") == one);
}

TEST_F(MakeJobsTest, JobsTakesAWholeNumberFromOneToTheMost) {
  const struct {
    const char* jobs;
    const char* error;
  } kCases[] = {
      {"0", "kestra make: --jobs must be from 1 to 1024\n"},
      {"1025", "kestra make: --jobs must be from 1 to 1024\n"},
      {"-3", "kestra make: --jobs must be from 1 to 1024\n"},
      {"x",
       "kestra make: --jobs: \"x\" is not a whole number (--jobs takes a whole number of "
       "exercises made at once, e.g. 4)\n"},
  };
  for (const auto& c : kCases) {
    ResetProgramState();
    const MakeRun run = RunMake({"--count", "3", "--secret", "s", "--out", "o", "--jobs", c.jobs});
    EXPECT_EQ(run.code, 2) << c.jobs;
    EXPECT_EQ(run.err, c.error) << c.jobs;
    EXPECT_FALSE(fs::exists("o")) << c.jobs;
  }
}

}  // namespace
