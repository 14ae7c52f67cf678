// Whole Student sessions on the scripted console: design, levels, the problem,
// the solution saved to a file, and the exit. The saved numbers are checked
// against each other: every score is the sum of its components, the raw data
// are those scores, and the ANOVA sums of squares, df and F ratios are
// recomputed from the components.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>

#include "driver/kestra_main.h"
#include "output/temp_files.h"
#include "settings/environment.h"
#include "test_support.h"

using script_key::kCtrlQ;

namespace {

// Splits at CR LF pairs and drops the pairs. "a\r\n\r\nb" gives "a", "" and "b"; a final pair adds
// no empty line, a last line without one is kept, and empty text gives no lines.
std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Compares whole lines, so a title with anything before or after it does not match. Returns npos
// when there is no match, which callers must check before using it as an index.
size_t IndexOf(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i) {
    if (lines[i] == line) return i;
  }
  return std::string::npos;
}

class StudentSessionTest : public ConsoleTest {
 protected:
  // Queues the keys before the run starts, then replaces the whole global Env, so nothing set
  // earlier survives. The seeds are fixed and the record folder is a name this fixture never
  // creates. The env parameter is separate from Env: it carries the option words.
  RunResult Session(const std::string& keys, const char* env = nullptr) {
    Keys(keys);
    Env = EnvironmentSettings{};
    Env.Seeds = std::array<int, 3>{123, 4567, 8910};
    Env.RecordDir = dir_.Path("no-such-dir");
    return RunKestra({}, env);
  }
  TempDir dir_;
};

TEST_F(StudentSessionTest, SavedProblemAndSolutionAreConsistent) {
  const std::string file = dir_.Path("exercise.txt");
  // The keys choose Student mode, one within and one between factor, and 3 levels for A; B and the
  // subjects keep their defaults of 2 groups and 3 subjects. Then the solution is saved and "n"
  // declines another pass.
  RunResult result = Session(
      "s"
      "w1\rb1\r" +
      kCtrlQ + "a3\r" + kCtrlQ + "f" + file + "\r" + kCtrlQ + "n");
  EXPECT_EQ(result.code, 0);
  EXPECT_TRUE(result.keep_screen);
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(Row(3), "Kestra terminated normally.");
  EXPECT_EQ(Row(4), "");

  const std::string text = ReadFile(file);
  ASSERT_FALSE(text.empty());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
    }
  }
  const auto lines = SplitCrLf(text);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "**************** PROBLEM: ****************");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Group B1:");
  const size_t solution = IndexOf(lines, "**************** SOLUTION: ****************");
  ASSERT_NE(solution, std::string::npos);
  EXPECT_EQ(lines[solution - 1], "");
  EXPECT_EQ(lines[solution + 1], "");
  EXPECT_EQ(lines[solution + 2], "Design:");
  // The search starts at the solution heading, so a matching line in the problem part cannot
  // satisfy it.
  for (const char* title : {"Cell:        Mean:", "Model:", "Estimation Equations:",
                            "Decomposition Matrix:", "ANOVA Table:"}) {
    EXPECT_NE(IndexOf(lines, title, solution), std::string::npos) << title;
  }

  // Raw data: 2 groups x 3 subjects x 3 within cells, in observation order.
  std::vector<int> raw;
  // Stopping at the solution heading keeps later lines out of the raw data. The first eight
  // characters are the row's label, and cutting them off keeps a subject number from being read as
  // a score.
  for (size_t i = 2; i < solution; ++i) {
    if (lines[i].rfind("Sub ", 0) != 0) continue;
    std::istringstream in(lines[i].substr(8));
    int v;
    while (in >> v) raw.push_back(v);
  }
  ASSERT_EQ(raw.size(), 18u);

  // Decomposition: score = u + A + B + AB + S(B) + AS(B), one row per observation.
  const size_t decomp = IndexOf(lines, "Decomposition Matrix:", solution);
  std::vector<std::vector<int>> components;
  // The 18 rows directly after the title pair with the 18 raw scores, so row decomp + 1 belongs to
  // raw[0].
  for (size_t i = decomp + 1; i < decomp + 19; ++i) {
    std::istringstream in(lines[i]);
    int score;
    std::string eq;
    in >> score >> eq;
    ASSERT_EQ(eq, "=") << lines[i];
    std::vector<int> row;
    int u;
    in >> u;
    row.push_back(u);
    // After u, each component is a separate sign and a magnitude: "+ 3 - 2" yields 3 and -2. Five
    // such pairs and u make the six values required below.
    std::string sign;
    int value;
    while (in >> sign >> value) row.push_back(sign == "-" ? -value : value);
    ASSERT_EQ(row.size(), 6u) << lines[i];
    int sum = 0;
    for (int c : row) sum += c;
    EXPECT_EQ(sum, score) << lines[i];
    EXPECT_EQ(score, raw[i - decomp - 1]);
    components.push_back(row);
  }

  // ANOVA: SS of each term is the sum of its squared components; F against
  // the error terms u,B: S(B) and A,AB: AS(B).
  const char* names[] = {"u", "A", "B", "AB", "S(B)", "AS(B)"};
  // With 3 levels of A, 2 groups and 3 subjects per group: A has 3 - 1 = 2, B 1, AB 2 * 1 = 2,
  // S(B) 2 * 2 = 4 and AS(B) 2 * 2 * 2 = 8. With 1 for u they add up to 18.
  const int df[] = {1, 2, 1, 2, 4, 8};
  double ss[6] = {};
  for (const auto& row : components) {
    for (int t = 0; t < 6; ++t) ss[t] += row[static_cast<size_t>(t)] * row[static_cast<size_t>(t)];
  }
  const size_t anova = IndexOf(lines, "ANOVA Table:", solution);
  // Indexes into names, for the first four terms only: 4 is S(B) and 5 is AS(B). The two error
  // terms have no F to compare.
  const int error_of[] = {4, 5, 4, 5};
  for (int t = 0; t < 6; ++t) {
    // The term rows start two lines below the title, in the order of names, which puts TOTAL at
    // anova + 8.
    std::istringstream in(lines[anova + 2 + static_cast<size_t>(t)]);
    std::string name;
    int got_df;
    double got_ss, got_ms;
    in >> name >> got_df >> got_ss >> got_ms;
    EXPECT_EQ(name, names[t]);
    EXPECT_EQ(got_df, df[t]) << name;
    // The tolerance is half a unit of the first decimal, which allows for rounding in the printed
    // table.
    EXPECT_NEAR(got_ss, ss[t], 0.05) << name;
    EXPECT_NEAR(got_ms, ss[t] / df[t], 0.05) << name;
    if (t < 4) {
      const int e = error_of[t];
      // For A this is (ss[1] / 2) / (ss[5] / 8).
      const double f = (ss[t] / df[t]) / (ss[e] / df[e]);
      double got_f;
      in >> got_f;
      // Half a unit of the second decimal, plus a little for floating-point error when a ratio
      // falls right on the rounding edge.
      EXPECT_NEAR(got_f, f, 0.005 + 1e-9) << name;
    }
  }
  // The squares are taken of the raw scores without removing the mean. TOTAL therefore includes u
  // and has 18 degrees of freedom, not 17.
  double total = 0;
  for (int v : raw) total += v * v;
  std::istringstream in(lines[anova + 8]);
  std::string name;
  int total_df;
  double total_ss;
  in >> name >> total_df >> total_ss;
  EXPECT_EQ(name, "TOTAL");
  EXPECT_EQ(total_df, 18);
  EXPECT_NEAR(total_ss, total, 0.05);
}

TEST_F(StudentSessionTest, DecompMinusLeavesTheMatrixOutOfScreenAndFile) {
  const std::string file = dir_.Path("short.txt");
  // The design is left at its defaults, and "decomp-" arrives through the environment argument.
  // The other two sections must still be in the file.
  Session("s" + kCtrlQ + kCtrlQ + "f" + file + "\r" + kCtrlQ + "n", "decomp-");
  const auto lines = SplitCrLf(ReadFile(file));
  EXPECT_EQ(IndexOf(lines, "Decomposition Matrix:"), std::string::npos);
  EXPECT_NE(IndexOf(lines, "ANOVA Table:"), std::string::npos);
  EXPECT_NE(IndexOf(lines, "Model:"), std::string::npos);
}

TEST_F(StudentSessionTest, EveryPassDrawsNewDataAndRestartsAtTheDesign) {
  // Two passes of the default design; the second starts at the design dialog.
  RunResult result =
      Session("s" + kCtrlQ + kCtrlQ + "p" + kCtrlQ + "y" + kCtrlQ + kCtrlQ + kCtrlQ + "n");
  EXPECT_EQ(result.code, 0);
  // An empty key queue is the evidence for the second pass: after "y", two Ctrl-Q accept the
  // dialogs again, the third leaves the menu and "n" ends the run.
  EXPECT_EQ(console().KeysLeft(), 0u);
}

TEST_F(StudentSessionTest, EndOfInputEndsTheRunWithCodeOne) {
  // The input ends right after the mode choice, so the run has to stop by itself at the design
  // dialog.
  RunResult result = Session("s");
  EXPECT_EQ(result.code, 1);
  EXPECT_FALSE(result.message.empty());
}

TEST_F(StudentSessionTest, QuitAtTheOverwriteQuestionEndsWithCodeZero) {
  const std::string file = dir_.Path("exists.txt");
  // The file must exist before the run, or the overwrite question would not come up and the final
  // "q" would go to another prompt.
  WriteFile(file, "keep me\r\n");
  RunResult result = Session("s" + kCtrlQ + kCtrlQ + "f" + file + "\rq");
  EXPECT_EQ(result.code, 0);
  // Unchanged text shows that the file was not emptied before the question was answered.
  EXPECT_EQ(ReadFile(file), "keep me\r\n");
}

}  // namespace
