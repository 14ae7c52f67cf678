// `kestra make --format moodle`: one quiz for the class set, well-formed XML
// (xmllint), one question per exercise with a unique name, the data of each
// exercise attached, and the format's own options.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "command/make_run.h"
#include "documents/base64_decode.h"
#include "output/temp_files.h"
#include "test_support.h"

namespace {

// Each test runs the make command in-process through RunMake, checks the exit code, then reads
// quiz.xml back as plain text and picks elements out of it with AllOf and regular expressions
// instead of an XML parser. Output folders and the paths read back are relative, so the command
// and the assertions must share one working directory. A run that should succeed is asserted
// before its files are read. The refusal test looks for code 2, the option's name on standard
// error and no output folder.
class MakeMoodleTest : public ConsoleTest {
 protected:
  TempDir dir_;
};

// Returns capture group 1 of every match, in document order, so a pattern needs a group around the
// part wanted; without one each entry would be empty.
std::vector<std::string> AllOf(const std::string& text, const std::regex& pattern) {
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

TEST_F(MakeMoodleTest, OneQuestionPerStudentInOneWellFormedQuiz) {
  const MakeRun run = RunMake({"--within", "1", "--between", "1", "--levels", "3,2", "--count", "4",
                               "--secret", "quiz", "--format", "moodle", "--out", "class"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string quiz = test_files::ReadFile("class/quiz.xml");
  const auto names = AllOf(quiz, std::regex("<name><text>([^<]*)</text></name>"));
  ASSERT_EQ(names.size(), 4u);
  // A set drops duplicates, so it keeps the size 4 only when no two names are equal.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 4u);
  EXPECT_EQ(names[0], "Kestra 001: A3 x B2 (A within, B between), S = 3");
  EXPECT_EQ(AllOf(quiz, std::regex(R"re(<question type="(category)">)re")).size(), 1u);
  EXPECT_EQ(AllOf(quiz, std::regex(R"re(<file name="(data-long\.csv)")re")).size(), 4u);
  // Different students, different data: the attached files differ.
  const auto files = AllOf(quiz, std::regex(R"re(<file name="data-long\.csv"[^>]*>([^<]*)<)re"));
  // The captured base64 text is compared undecoded: equal data would give equal text and a smaller
  // set.
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()).size(), 4u);

  // This comes last because a skip ends the test: the checks above have run even where xmllint is
  // absent.
  if (std::system("command -v xmllint >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xmllint is not installed (Debian: libxml2-utils); the XML was not checked";
  }
  EXPECT_EQ(std::system("xmllint --noout class/quiz.xml"), 0);
}

TEST_F(MakeMoodleTest, AttachedFilesAreTheDataFilesWrittenBeside) {
  const MakeRun run =
      RunMake({"--within", "2", "--between", "1", "--levels", "2,3,2", "--subjects", "2", "--count",
               "3", "--secret", "files", "--format", "moodle,csv-long,csv-wide", "--out", "class"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string quiz = test_files::ReadFile("class/quiz.xml");
  for (const char* name : {"data-long.csv", "data-wide.csv"}) {
    const auto files =
        AllOf(quiz, std::regex(std::string("<file name=\"") + name + "\"[^>]*>([^<]*)</file>"));
    ASSERT_EQ(files.size(), 3u) << name;
    for (size_t i = 0; i < files.size(); ++i) {
      // Folder ids have three digits: i = 0 gives 001. The fixed "00" holds only up to nine
      // exercises.
      const std::string id = "00" + std::to_string(i + 1);
      EXPECT_EQ(Base64Decode(files[i]), test_files::ReadFile("class/" + id + "/" + name))
          << id << " " << name;
    }
  }
}

TEST_F(MakeMoodleTest, CategoryAndToleranceOptions) {
  const MakeRun run = RunMake({"--seed", "1,2,3", "--format", "moodle", "--category",
                               "$course$/Stats & co", "--tolerance", "1%", "--out", "one"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string quiz = test_files::ReadFile("one/quiz.xml");
  // The ampersand must arrive escaped, while $course$ passes through unchanged.
  EXPECT_NE(quiz.find("<category><text>$course$/Stats &amp; co</text></category>"),
            std::string::npos);
  EXPECT_NE(quiz.find("<name><text>Kestra exercise: no factors, S = 3</text></name>"),
            std::string::npos);
}

TEST_F(MakeMoodleTest, BadOptionsAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each row must end with its --out folder, since the loop reads it back with args.back(). The
  // last row asks for no moodle format, and --tolerance is refused there too.
  const Case cases[] = {
      {{"--seed", "1,2,3", "--format", "moodle", "--tolerance", "-2", "--out", "a"}, "--tolerance"},
      {{"--seed", "1,2,3", "--format", "moodle", "--tolerance", "5%%", "--out", "b"},
       "--tolerance"},
      {{"--seed", "1,2,3", "--format", "moodle", "--category", " ", "--out", "c"}, "--category"},
      {{"--seed", "1,2,3", "--tolerance", "0.1", "--out", "d"}, "--tolerance"},
  };
  for (const Case& c : cases) {
    ResetProgramState();
    const MakeRun run = RunMake(c.args);
    EXPECT_EQ(run.code, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(c.args.back())) << "nothing is written";
  }
}

}  // namespace
