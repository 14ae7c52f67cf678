// The class-set writer as a user meets it: a class set is written whole or
// not at all (a failure injected mid-run leaves --out as it was), nothing is
// written through a planted link, --force replaces only a class set that
// Kestra made and leaves no stale file, a second run is kept out by the
// lock, and --format moodle alone makes no empty student folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "command/folder_snapshot.h"
#include "command/make_run.h"
#include "command/staged_file.h"
#include "output/temp_files.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

class ClassSetWriterTest : public ConsoleTest {
 protected:
  void TearDown() override {
    FailStagedFileForTesting(0, 0);
    ConsoleTest::TearDown();
  }
  MakeRun Make(std::vector<std::string> args) {
    ResetProgramState();
    return RunMake(args);
  }
  TempDir dir_;
};

// The names in the current folder that a run leaves beside --out.
std::vector<std::string> LeftBeside() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name.find(".kestra-") != std::string::npos) names.push_back(name);
  }
  return names;
}

// A class set of four students into `out`, with more arguments.
std::vector<std::string> Class(const std::string& out, std::vector<std::string> more = {},
                               const std::string& secret = "s") {
  std::vector<std::string> args = {"--within", "1",        "--levels", "3",     "--count",
                                   "4",        "--secret", secret,     "--out", out};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(ClassSetWriterTest, AFailureMidRunLeavesTheFolderAsItWas) {
  // A new folder (and the folders above it) is not made at all.
  FailStagedFileForTesting(5, ENOSPC);
  MakeRun run =
      Make({"--count", "4", "--secret", "s", "--format", "text,csv-long", "--out", "deep/er/o"});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err,
            "kestra make: cannot write deep/er/o/002/problem.txt: No space left on device\n");
  EXPECT_FALSE(fs::exists("deep"));
  EXPECT_TRUE(LeftBeside().empty());

  // A class set it would replace stays whole, whatever file fails: the first,
  // the quiz and index.csv (opened first, failing at the end), one in the
  // middle, the last (the files are opened in the order quiz.xml, index.csv,
  // then two for each exercise).
  ASSERT_EQ(Make(Class("o", {"--format", "text,latex"})).code, 0);
  const auto before = Snapshot("o");
  for (int nth : {1, 2, 6, 10}) {
    FailStagedFileForTesting(nth, EROFS);
    run = Make(Class("o", {"--format", "text,moodle", "--force"}, "other"));
    EXPECT_EQ(run.code, 1) << nth;
    EXPECT_NE(run.err.find(": Read-only file system\n"), std::string::npos) << run.err;
    EXPECT_EQ(Snapshot("o"), before) << nth;
    EXPECT_TRUE(LeftBeside().empty()) << nth;
  }
  // Without a failure the same run replaces it.
  run = Make(Class("o", {"--format", "text,moodle", "--force"}, "other"));
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(fs::exists("o/quiz.xml"));
  EXPECT_FALSE(fs::exists("o/kestra.sty"));
  EXPECT_TRUE(LeftBeside().empty());
}

TEST_F(ClassSetWriterTest, ForceReplacesAClassSetWholeAndNothingElse) {
  ASSERT_EQ(
      Make({"--count", "30", "--secret", "s", "--format", "text,latex,moodle", "--out", "o"}).code,
      0);
  MakeRun run = Make({"--count", "10", "--secret", "s", "--out", "o"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "kestra make: o holds a class set; give --force to replace it\n");
  ASSERT_EQ(
      Make({"--count", "10", "--secret", "s", "--format", "text", "--out", "o", "--force"}).code,
      0);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("o")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"001", "002", "003", "004", "005", "006", "007", "008",
                                             "009", "010", "index.csv"}));
  EXPECT_EQ(Snapshot("o/010").size(), 2u);

  // A class set of an earlier version kept one kestra.sty beside index.csv:
  // it is still a class set that --force replaces.
  ASSERT_EQ(Make({"--count", "3", "--secret", "s", "--out", "old"}).code, 0);
  WriteFile("old/kestra.sty", "% an earlier copy\n");
  ASSERT_EQ(
      Make({"--count", "2", "--secret", "s", "--format", "latex", "--out", "old", "--force"}).code,
      0);
  EXPECT_FALSE(fs::exists("old/kestra.sty"));
  EXPECT_TRUE(fs::exists("old/002/kestra.sty"));
  EXPECT_FALSE(fs::exists("old/003"));

  // A folder of the user's is never replaced, with or without --force.
  fs::create_directories("mine");
  WriteFile("mine/notes.txt", "mine");
  for (bool force : {false, true}) {
    run = Make(
        Class("mine", force ? std::vector<std::string>{"--force"} : std::vector<std::string>{}));
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err,
              "kestra make: mine is not empty and not a class set that Kestra made (it has no "
              "index.csv); choose another folder\n");
  }
  // A file added to a class set makes it the user's.
  WriteFile("o/003/answers.txt", "mine");
  run = Make(Class("o", {"--force"}));
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("(it holds 003/answers.txt, which its index.csv does not list)"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(ReadFile("o/003/answers.txt"), "mine");

  // An empty folder is taken as it is; a file is no folder.
  fs::create_directories("empty");
  EXPECT_EQ(Make(Class("empty")).code, 0);
  EXPECT_TRUE(fs::exists("empty/004/key.txt"));
  WriteFile("file", "x");
  run = Make(Class("file"));
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "kestra make: file exists and is not a folder\n");
  EXPECT_EQ(ReadFile("file"), "x");
  EXPECT_TRUE(LeftBeside().empty());
}

TEST_F(ClassSetWriterTest, ASingleExerciseIsAClassSetOfItsOwn) {
  ASSERT_EQ(Make({"--seed", "1,2,3", "--format", "text,anova-csv", "--out", "one"}).code, 0);
  EXPECT_EQ(ReadFile("one/index.csv"),
            "id,seed1,seed2,seed3,files,significant\r\n,1,2,3,problem.txt key.txt anova.csv,\r\n");
  EXPECT_EQ(Make({"--seed", "1,2,3", "--out", "one"}).code, 2);
  ASSERT_EQ(Make({"--seed", "4,5,6", "--out", "one", "--force"}).code, 0);
  EXPECT_FALSE(fs::exists("one/anova.csv"));  // no stale file
  EXPECT_EQ(ReadFile("one/index.csv"),
            "id,seed1,seed2,seed3,files,significant\r\n,4,5,6,problem.txt key.txt,\r\n");
  // A class set of students may replace it, and the other way round.
  ASSERT_EQ(Make(Class("one", {"--force"})).code, 0);
  ASSERT_EQ(Make({"--seed", "4,5,6", "--out", "one", "--force"}).code, 0);
  EXPECT_FALSE(fs::exists("one/001"));
}

TEST_F(ClassSetWriterTest, NothingIsWrittenThroughALink) {
  WriteFile("outside.txt", "keep me");
  const std::string outside = fs::absolute("outside.txt").string();
  // A link planted where a temporary file or a student folder would go.
  WriteFile("roster", "anna\nbo\n");
  ASSERT_EQ(Make({"--students", "roster", "--secret", "s", "--out", "o"}).code, 0);
  fs::create_symlink(outside, "o/anna/.key.txt.kestra-part");
  MakeRun run = Make({"--students", "roster", "--secret", "s", "--out", "o", "--force"});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("anna/.key.txt.kestra-part, which its index.csv does not list"),
            std::string::npos)
      << run.err;
  fs::remove("o/anna/.key.txt.kestra-part");
  fs::remove_all("o/bo");
  fs::create_directory_symlink(fs::absolute("."), "o/bo");
  run = Make({"--students", "roster", "--secret", "s", "--out", "o", "--force"});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("(it holds bo, "), std::string::npos) << run.err;
  // --out itself a link.
  fs::create_directory_symlink(fs::absolute("o"), "link");
  run = Make({"--students", "roster", "--secret", "s", "--out", "link", "--force"});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "kestra make: link is a symbolic link; give the folder itself\n");
  EXPECT_EQ(ReadFile("outside.txt"), "keep me");
  EXPECT_FALSE(fs::exists("key.txt"));
  EXPECT_FALSE(fs::exists("problem.txt"));
}

TEST_F(ClassSetWriterTest, ASecondRunIsKeptOutWhileTheFolderIsHeld) {
  const int lock = open(".o.kestra-lock", O_RDWR | O_CREAT, 0600);
  ASSERT_GE(lock, 0);
  ASSERT_EQ(flock(lock, LOCK_EX), 0);
  MakeRun run = Make(Class("o"));
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "kestra make: another kestra make is writing o (it holds " +
                         (fs::current_path() / ".o.kestra-lock").string() +
                         "); try again when it has finished\n");
  EXPECT_FALSE(fs::exists("o"));
  close(lock);
  // A lock file and a staging folder left by a run that was killed outright
  // are taken over and removed.
  fs::create_directory(".o.kestra-new-abc123");
  WriteFile(".o.kestra-new-abc123/001", "half");
  run = Make(Class("o"));
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(LeftBeside().empty());
}

TEST_F(ClassSetWriterTest, MoodleAloneMakesNoStudentFolders) {
  ASSERT_EQ(Make(Class("o", {"--format", "moodle"})).code, 0);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("o")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"index.csv", "quiz.xml"}));
  const std::string index = ReadFile("o/index.csv");
  EXPECT_NE(index.find("\r\n001,"), std::string::npos);
  // The exercises have no files of their own: each row's files column is
  // empty (the column significant follows it).
  size_t rows = 0;
  for (size_t at = index.find("\r\n"); at + 2 < index.size(); at = index.find("\r\n", at + 2)) {
    const size_t end = index.find("\r\n", at + 2);
    // id,seed1,seed2,seed3,files,significant: the fifth field is empty.
    const std::string row = index.substr(at + 2, end - at - 2);
    size_t comma = 0;
    for (int field = 0; field < 4; ++field) comma = row.find(',', comma) + 1;
    EXPECT_EQ(row[comma], ',') << row;
    ++rows;
  }
  EXPECT_EQ(rows, 4u);
  // Moodle with text: the folders hold the text files only.
  ASSERT_EQ(Make(Class("o", {"--format", "moodle,text", "--force"})).code, 0);
  EXPECT_EQ(Snapshot("o/002").size(), 2u);
}

}  // namespace
