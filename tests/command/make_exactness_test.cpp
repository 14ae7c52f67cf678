// Every exercise of `kestra make` is the exercise interactive Student mode
// makes: for the same seeds (the seed setting), design and option words, the
// PROBLEM section that problem.txt holds (after its title and design, before
// its questions) followed by key.txt is byte for byte the file that Student
// mode saves with F.
#include <gtest/gtest.h>

#include "command/make_run.h"
#include "driver/kestra_main.h"
#include "output/temp_files.h"
#include "settings/environment.h"
#include "test_support.h"

using script_key::kCtrlQ;

namespace {

// One design, used twice: StudentFile types it as keystrokes and the test turns it into arguments
// for RunMake. The levels hold one number per factor, within-subjects factors first, so their
// count is within + between. Empty options mean that neither run gets an option word.
struct Case {
  int within, between, subjects;
  std::vector<int> levels;
  std::string options;
  std::array<int, 3> seeds;
};

std::string SeedText(const std::array<int, 3>& s) {
  return std::to_string(s[0]) + "," + std::to_string(s[1]) + "," + std::to_string(s[2]);
}

class MakeExactnessTest : public ConsoleTest {
 protected:
  // The file Student mode saves with F for the case's design.
  std::string StudentFile(const Case& c, const std::string& name) {
    ResetProgramState();
    // For within 1, between 1, subjects 3 and levels {3, 2} the keys are s, w1, b1, s3, Ctrl-Q,
    // a3, b2, Ctrl-Q, with a return after each number. Factors are addressed by letter, a being
    // the first.
    std::string keys = "s";
    keys += "w" + std::to_string(c.within) + "\r";
    keys += "b" + std::to_string(c.between) + "\r";
    keys += "s" + std::to_string(c.subjects) + "\r" + kCtrlQ;
    for (size_t i = 0; i < c.levels.size(); ++i) {
      keys += std::string(1, static_cast<char>('a' + i)) + std::to_string(c.levels[i]) + "\r";
    }
    keys += kCtrlQ + "f" + name + "\r" + kCtrlQ + "n";
    Keys(keys);
    Env = EnvironmentSettings{};
    // The seeds reach Student mode through its settings, not through keys, so they must be set
    // before RunKestra.
    Env.Seeds = c.seeds;
    Env.RecordDir = dir_.Path("no-such-dir");
    std::vector<std::string> words;
    // All the options go in as a single word, "MODEL- CORRECTED+" for example, just as --options
    // takes them below.
    if (!c.options.empty()) words.push_back(c.options);
    RunResult result = RunKestra(words, nullptr);
    EXPECT_EQ(result.code, 0);
    return ReadFile(name);
  }

  TempDir dir_;
};

TEST_F(MakeExactnessTest, ProblemAndKeyAreTheStudentFile) {
  // Covers a design without factors, only within, only between and mixed ones, a single subject,
  // option words in lower case, and the lowest and highest seed, 0 and 29999.
  const Case cases[] = {
      {0, 0, 5, {}, "", {1, 1, 1}},
      {1, 1, 3, {3, 2}, "", {123, 4567, 8910}},
      {2, 0, 4, {2, 3}, "DECOMP-", {29999, 0, 17}},
      {0, 2, 2, {3, 2}, "MODEL- CORRECTED+", {5000, 12000, 29000}},
      {2, 1, 2, {2, 2, 3}, "ESTEQ- decomp-", {77, 88, 99}},
      {1, 0, 1, {4}, "", {300, 200, 100}},
      {2, 1, 3, {3, 3, 2}, "EFFECTS+", {41, 42, 43}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(SeedText(c.seeds) + " options \"" + c.options + "\"");
    // A file name of its own for each case, so a save that failed cannot be hidden by the file of
    // an earlier case.
    const std::string expected = StudentFile(c, "student" + std::to_string(++n) + ".txt");
    ASSERT_FALSE(expected.empty());
    ResetProgramState();
    std::vector<std::string> args = {"--within",   std::to_string(c.within),
                                     "--between",  std::to_string(c.between),
                                     "--subjects", std::to_string(c.subjects),
                                     "--seed",     SeedText(c.seeds),
                                     "--out",      "made"};
    std::string levels;
    for (int level : c.levels) levels += (levels.empty() ? "" : ",") + std::to_string(level);
    // The design without factors has no levels, and --levels is then left out instead of being
    // given an empty value.
    if (!levels.empty()) args.insert(args.end(), {"--levels", levels});
    if (!c.options.empty()) args.insert(args.end(), {"--options", c.options});
    // Every case writes to the same folder, which from the second case on already holds a set and
    // would be refused.
    args.push_back("--force");
    const MakeRun run = RunMake(args);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string problem = ReadFile("made/problem.txt");
    EXPECT_EQ(problem.rfind("ANOVA exercise\r\nExercise: ", 0), 0u);
    const size_t from = problem.find("**************** PROBLEM: ****************\r\n");
    const size_t to = problem.find("\r\nQuestions:\r\n1. ");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    // The + 2 keeps the \r\n that stands before the questions, as the saved file has it there;
    // with from 100 and to 500, 402 characters are taken.
    EXPECT_EQ(problem.substr(from, to + 2 - from) + ReadFile("made/key.txt"), expected);
    // The joined text would also match if the cut between the two files fell elsewhere, so this
    // pins the start of the key to the solution's head.
    EXPECT_EQ(ReadFile("made/key.txt").rfind("**************** SOLUTION: ****************\r\n", 0),
              0u);
  }
}

}  // namespace
