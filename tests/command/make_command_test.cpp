// `kestra make` as a user runs it: a class set from a count or a roster and
// a secret, index.csv, files that are never replaced without --force, and an
// exit code 2 with a clear message for every bad argument.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "command/make_run.h"
#include "command/student_seeds.h"
#include "output/temp_files.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Each test passes an argument list to RunMake, then checks the exit code, the captured streams
// and the files written. Paths are relative, so --out, ReadFile and the fs:: calls name the same
// places. A test that runs the command again calls ResetProgramState first, so that no run starts
// from what the one before it left in the process.
class MakeCommandTest : public ConsoleTest {
 protected:
  TempDir dir_;
};

// Joins the seeds without spaces, {1, 2, 3} to "1,2,3". The one text serves both as the --seed
// argument and as three fields of an index.csv row.
std::string Seeds(const std::array<int, 3>& s) {
  return std::to_string(s[0]) + "," + std::to_string(s[1]) + "," + std::to_string(s[2]);
}

TEST_F(MakeCommandTest, ClassSetFromACountIsOneExercisePerStudent) {
  const MakeRun run = RunMake({"--within", "1", "--levels", "3", "--subjects", "4", "--count", "3",
                               "--secret", "geheim 2026", "--out", "class"});
  // An ASSERT, because everything below reads files that a failed run would not have made.
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "");  // standard error is no terminal: nothing but errors
  // The expected index grows by one row per pass of the loop and is compared after it. Rows end in
  // \r\n, and 001, with no significant effect, ends in an empty field after the last comma.
  std::string index = "id,seed1,seed2,seed3,files,significant\r\n";
  // The effects significant at .05 in each exercise.
  const std::map<std::string, std::string> significant = {{"001", ""}, {"002", "A"}, {"003", "A"}};
  for (const char* id : {"001", "002", "003"}) {
    // The seeds follow from the secret and the id alone, so they are computed here instead of
    // being written out as numbers.
    const auto seeds = DeriveStudentSeeds("geheim 2026", id);
    index += std::string(id) + "," + Seeds(seeds) + "," + id + "/problem.txt " + id + "/key.txt," +
             significant.at(id) + "\r\n";
    // Each student's exercise is the single exercise of the student's seeds.
    ResetProgramState();
    // The same design as the class, but with the student's seeds given directly and no secret.
    const MakeRun one = RunMake({"--within", "1", "--levels", "3", "--subjects", "4", "--seed",
                                 Seeds(seeds), "--out", std::string("one-") + id});
    ASSERT_EQ(one.code, 0) << one.err;
    // The class's sheet names the student; the data set is the same.
    const std::string sheet = ReadFile(std::string("class/") + id + "/problem.txt");
    const std::string single = ReadFile(std::string("one-") + id + "/problem.txt");
    EXPECT_NE(sheet.find(std::string("Student: ") + id + "    Exercise: "), std::string::npos);
    EXPECT_EQ(single.find("Student:"), std::string::npos);
    const char* marker = "**************** PROBLEM:";
    // The heads differ by the student's line, so the comparison starts at the marker and runs to
    // the end. If a sheet lacked the marker, substr would throw on npos, so two missing sections
    // cannot pass as equal.
    EXPECT_EQ(sheet.substr(sheet.find(marker)), single.substr(single.find(marker)));
    // The key is compared whole: unlike the problem sheet, it does not name the student.
    EXPECT_EQ(ReadFile(std::string("class/") + id + "/key.txt"),
              ReadFile(std::string("one-") + id + "/key.txt"));
  }
  EXPECT_EQ(ReadFile("class/index.csv"), index);
  EXPECT_NE(ReadFile("class/001/problem.txt"), ReadFile("class/002/problem.txt"));
  // The secret is written nowhere.
  for (const auto& entry : fs::recursive_directory_iterator("class")) {
    if (entry.is_regular_file()) {
      // Searching for the first word alone also finds a secret that was written only in part. The
      // walk is recursive, so it covers index.csv as well as the students' folders.
      EXPECT_EQ(ReadFile(entry.path().string()).find("geheim"), std::string::npos) << entry.path();
    }
  }
}

TEST_F(MakeCommandTest, RosterIdsNameTheFoldersAndTheSecretMayComeFromAFile) {
  // Three kinds of line: a comment that is no student, a comma-separated one whose quoted name
  // holds a comma, and a tab-separated one.
  WriteFile("roster.csv", "# id,name\nanna,\"Berg, Anna\"\nbo\tBo Chen\n");
  // The file ends in a newline, but the seeds expected below come from the secret without it, so
  // the line end must not count as part of the secret.
  WriteFile("secret.txt", "geheim 2026\n");
  const std::vector<std::string> args = {"--students", "roster.csv", "--secret-file", "secret.txt",
                                         "--between",  "1",          "--out",         "set"};
  const MakeRun run = RunMake(args);
  ASSERT_EQ(run.code, 0) << run.err;
  // The names after the ids are the index's last column, quoted where they
  // need it.
  EXPECT_EQ(ReadFile("set/index.csv"), "id,seed1,seed2,seed3,files,significant,name\r\nanna," +
                                           Seeds(DeriveStudentSeeds("geheim 2026", "anna")) +
                                           ",anna/problem.txt anna/key.txt,,\"Berg, Anna\"\r\nbo," +
                                           Seeds(DeriveStudentSeeds("geheim 2026", "bo")) +
                                           ",bo/problem.txt bo/key.txt,A,Bo Chen\r\n");
  EXPECT_TRUE(fs::is_regular_file("set/bo/key.txt"));
  // --force knows the class set by the index it wrote, names and all.
  ResetProgramState();
  std::vector<std::string> forced = args;
  forced.push_back("--force");
  const MakeRun again = RunMake(forced);
  EXPECT_EQ(again.code, 0) << again.err;
}

TEST_F(MakeCommandTest, ExistingFilesAreReplacedOnlyWithForce) {
  const std::vector<std::string> args = {"--seed", "1,2,3", "--out", "one"};
  ASSERT_EQ(RunMake(args).code, 0);
  // Kept to show that the forced run, with the same seeds, makes the same key again.
  const std::string key = ReadFile("one/key.txt");
  // Stands for a user's edit: the refused run must leave it alone and the forced run must replace
  // it.
  WriteFile("one/problem.txt", "my own notes");
  ResetProgramState();
  MakeRun again = RunMake(args);
  EXPECT_EQ(again.code, 2);
  EXPECT_EQ(again.err, "kestra make: one holds a class set; give --force to replace it\n");
  EXPECT_EQ(ReadFile("one/problem.txt"), "my own notes");
  ResetProgramState();
  std::vector<std::string> forced = args;
  forced.push_back("--force");
  again = RunMake(forced);
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(ReadFile("one/key.txt"), key);
  // 16 is the 14 characters of the title plus \r\n.
  EXPECT_EQ(ReadFile("one/problem.txt").substr(0, 16), "ANOVA exercise\r\n");
  // No temporary file is left behind.
  for (const auto& entry : fs::directory_iterator("one")) {
    EXPECT_EQ(entry.path().filename().string().find(".kestra-part"), std::string::npos);
  }
}

TEST_F(MakeCommandTest, TheSummaryAndTheBarGoToATerminal) {
  // The last argument makes standard error count as a terminal; without it the first test expects
  // an empty err from a successful run.
  const MakeRun run = RunMake({"--count", "2", "--secret", "s", "--out", "t"}, true);
  ASSERT_EQ(run.code, 0);
  EXPECT_NE(run.err.find("2/2"), std::string::npos) << run.err;
  // The text from the last carriage return on must be the summary: \r goes back to the start of
  // the bar's line and \033[K erases it, so nothing of the bar stays on screen.
  EXPECT_EQ(run.err.substr(run.err.rfind('\r')), "\r\033[KWrote 2 exercises to t\n");
}

TEST_F(MakeCommandTest, BadArgumentsStopWithExitCodeTwoAndWriteNothing) {
  WriteFile("dup.csv", "a\nb\na\n");
  // Differs from index.csv only in case, which is enough to be refused: on a file system that
  // ignores case, the student's folder and the index would have the same name.
  WriteFile("clash.csv", "a\nIndex.csv\n");
  // A lone line end leaves nothing once it is dropped, so this counts as an empty secret, not as
  // an unreadable file.
  WriteFile("empty-secret", "\n");
  struct Case {
    std::vector<std::string> args;
    const char* error;  ///< the message after "kestra make: " (its first line)
  };
  // Some cases sit just past a limit. 200 levels x 200 subjects are 40000 observations, over
  // 32767; 32767 groups of 1 subject are 32767, within that limit but over the 32766 that hold for
  // one subject per group. The html message stops at its parenthesis, so the list of formats can
  // grow without a change here.
  const Case cases[] = {
      {{"--seed", "1,2,3"}, "--out is required"},
      {{"--seed", "1,2", "--out", "x"},
       "--seed \"1,2\": expected three whole numbers s1,s2,s3, each from 0 to 29999"},
      {{"--seed", "1,2,30000", "--out", "x"},
       "--seed \"1,2,30000\": each seed must lie from 0 to 29999"},
      {{"--out", "x"},
       "say which exercises to make: --seed S1,S2,S3, --count N or --students FILE (with a "
       "secret), or a design file with [estimates]"},
      {{"--count", "3", "--out", "x"},
       "--count and --students need a secret: --secret-file FILE, KESTRA_SECRET or --secret"},
      {{"--count", "0", "--secret", "s", "--out", "x"}, "--count must be from 1 to 100000"},
      {{"--seed", "1,2,3", "--secret", "s", "--out", "x"},
       "a secret is used only with --count or --students"},
      {{"--count", "2", "--secret", "s", "--secret-file", "f", "--out", "x"},
       "give the secret once: --secret or --secret-file"},
      {{"--count", "2", "--secret-file", "empty-secret", "--out", "x"}, "the secret is empty"},
      {{"--count", "2", "--secret-file", "nofile", "--out", "x"},
       "--secret-file nofile: cannot be read"},
      {{"--students", "dup.csv", "--secret", "s", "--out", "x"},
       "dup.csv:3: the id \"a\" is already on line 1 (ids must differ, also in more than case)"},
      {{"--students", "clash.csv", "--secret", "s", "--out", "x"},
       "the id \"Index.csv\" is the name of the class set's file index.csv"},
      {{"--within", "-1", "--seed", "1,2,3", "--out", "x"},
       "the design: the number of within-subjects factors cannot be negative"},
      {{"--subjects", "0", "--seed", "1,2,3", "--out", "x"},
       "the design: there must be at least 1 subject per group"},
      {{"--within", "1", "--levels", "1", "--seed", "1,2,3", "--out", "x"},
       "the design: factor A must have at least 2 levels (it has 1)"},
      {{"--within", "1", "--levels", "2,2", "--seed", "1,2,3", "--out", "x"},
       "the design: 2 levels given for a design of 1 factor"},
      {{"--within", "6", "--between", "6", "--seed", "1,2,3", "--out", "x"},
       "the design: too many factors: the model would have more than 2200 terms"},
      {{"--within", "1", "--levels", "200", "--subjects", "200", "--seed", "1,2,3", "--out", "x"},
       "the design: too many observations (40000); at most 32767 fit"},
      {{"--between", "1", "--levels", "32767", "--subjects", "1", "--seed", "1,2,3", "--out", "x"},
       "the design: with 1 subject per group at most 32766 observations fit"},
      {{"--within", "40000", "--seed", "1,2,3", "--out", "x"},
       "--within: 40000 is not a 16-bit whole number"},
      {{"--options", "MODEL- DECOMB-", "--seed", "1,2,3", "--out", "x"},
       "--options: \"DECOMB-\" is not an option word (MODEL+, MODEL-, ESTEQ+, ESTEQ-, DECOMP+, "
       "DECOMP-, CORRECTED+, CORRECTED-, EFFECTS+, EFFECTS-, FOLLOWUP+, FOLLOWUP-)"},
      {{"--decimals", "155", "--seed", "1,2,3", "--out", "x"}, "--decimals must be from 0 to 154"},
      {{"--format", "text,html", "--seed", "1,2,3", "--out", "x"},
       "--format: \"html\" is not a format ("},
      {{"--within", "x", "--seed", "1,2,3", "--out", "x"},
       "--within: \"x\" is not a whole number (--within takes a whole number of factors, e.g. 1)"},
      {{"--seed", "1,2,3", "--count", "2", "--out", "x"}, "--seed excludes --count"},
      {{"--design", "d.toml", "--within", "1", "--out", "x"}, "--within excludes --design"},
      {{"--bogus", "--out", "x"}, "The following argument was not expected: --bogus"},
  };
  for (const Case& c : cases) {
    ResetProgramState();
    const MakeRun run = RunMake(c.args);
    EXPECT_EQ(run.code, 2) << c.error;
    // rfind with position 0 matches only at the start, so this is a starts-with test: further text
    // after the expected message is allowed.
    EXPECT_EQ(run.err.rfind(std::string("kestra make: ") + c.error, 0), 0u) << run.err;
    // All cases share the folder x, so it must be absent after each one; a folder left by one case
    // would fail the later ones too.
    EXPECT_FALSE(fs::exists("x")) << c.error;
  }
}

TEST_F(MakeCommandTest, HelpListsEveryArgumentAndFormat) {
  const MakeRun run = RunMake({"--help"});
  EXPECT_EQ(run.code, 0);
  // Help is a success and goes to standard output, unlike the errors above. The colon in "text:"
  // looks for the entry in the list of formats, not just for the word.
  for (const char* word : {"--within", "--between", "--subjects", "--levels", "--design", "--seed",
                           "--count", "--students", "--secret", "--secret-file", "--options",
                           "--decimals", "--format", "--out", "--force", "text:"}) {
    EXPECT_NE(run.out.find(word), std::string::npos) << word;
  }
}

}  // namespace
