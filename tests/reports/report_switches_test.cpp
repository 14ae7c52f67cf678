// The format switches and the problem and solution compositions, written to
// a real file to check the CR LF line ends.
#include "reports/report_switches.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "data/compute_data.h"
#include "data/student_params.h"
#include "reports/effect_size_report.h"
#include "reports/exercise.h"
#include "reports/followup_report.h"
#include "reports/report_fixture.h"
#include "screen/paging.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"

namespace {

// Checks which form of each report the output format picks, and how the problem and solution texts
// are put together. The k constants hold the expected text of single reports on the small design,
// without the empty line that comes first in files. The tests join them with "\n" in the order of
// the solution, so a change in one report's layout is mended in one constant. Text collected in a
// StringDest is compared as it stands, and bytes read back from a file are compared after
// WithCrLf.
const std::string kFactorList =
    "Design:\n"
    "  Factor A:  2 levels, Within-Ss.\n"
    "  Factor B:  2 levels, Between-Ss.\n"
    "     2 Subjects per group.\n";
// The means follow from the parameters 50, 3, -2 and 1: A1 is 50 + 3 = 53, B1 is 50 - 2 = 48, and
// A1 B1 is 50 + 3 - 2 + 1 = 52. The last level takes the opposite sign, so A2 B2 is 50 - 3 + 2 + 1
// = 50.
const std::string kCellMeans =
    "Cell:        Mean:\n"
    "u              50\n"
    "A1             53\n"
    "A2             47\n"
    "B1             48\n"
    "B2             52\n"
    "A1 B1          52\n"
    "A1 B2          54\n"
    "A2 B1          44\n"
    "A2 B2          50\n";
const std::string kRawData =
    "Group B1:\n"
    "          A1  A2\n"
    "Sub  1:   55  45\n"
    "Sub  2:   49  43\n"
    "\n"
    "Group B2:\n"
    "          A1  A2\n"
    "Sub  1:   55  51\n"
    "Sub  2:   53  49\n";
// The trailing blanks belong to the expected text, so an editor that strips them breaks the
// comparison.
const std::string kModel =
    "Model:\n"
    "  Y    =     u + A  + B  + AB   + S(B)   + AS(B)   \n"
    "   ijk            i    j     ij       jk        ijk\n";
const std::string kModelLatex =
    "Model:\n"
    "$ \\Y{ijk} = \\mu + \\A{i} + \\B{j} + \\AB{ij} + \\SB{jk} + \\ASB{ijk} $\n";
// The equations are parted by a line holding one blank, not by an empty line, and both lines of a
// pair are padded to the same length.
const std::string kEstEquations =
    "Estimation Equations:\n"
    " \n"
    "u = Y   \n"
    "     ...\n"
    " \n"
    "A  = Y    - u\n"
    " i    i..    \n"
    " \n"
    "B  = Y    - u\n"
    " j    .j.    \n"
    " \n"
    "AB   = Y    - u - A  - B \n"
    "  ij    ij.        i    j\n"
    " \n"
    "S(B)   = Y    - u - B \n"
    "    jk    .jk        j\n"
    " \n"
    "AS(B)    = Y    - u - A  - B  - AB   - S(B)  \n"
    "     ijk    ijk        i    j     ij       jk\n";
const std::string kEstEquationsLatex =
    "Estimation Equations:\n"
    "\\begin{eqnarray*}\n"
    "\\hU &=& \\Y{...} \\\\\n"
    "\\hA{i} &=& \\Y{i..} - \\hU \\\\\n"
    "\\hB{j} &=& \\Y{.j.} - \\hU \\\\\n"
    "\\hAB{ij} &=& \\Y{ij.} - \\hU - \\hA{i} - \\hB{j} \\\\\n"
    "\\hSB{jk} &=& \\Y{.jk} - \\hU - \\hB{j} \\\\\n"
    "\\hASB{ijk} &=& \\Y{ijk} - \\hU - \\hA{i} - \\hB{j} - \\hAB{ij} - \\hSB{jk}\n"
    "\\end{eqnarray*}\n";
// Each row adds up to its score, in the order of the raw data: the first is 50 + 3 - 2 + 1 + 2 + 1
// = 55. The second subject of a group takes the opposite S(B) effect, so 49 is 50 + 3 - 2 + 1 - 2
// - 1. An effect of 0 is printed with a plus.
const std::string kDecomposition =
    "Decomposition Matrix:\n"
    " 55 =  50 +  3 -  2 +    1 +      2 +     1\n"
    " 45 =  50 -  3 -  2 -    1 +      2 -     1\n"
    " 49 =  50 +  3 -  2 +    1 -      2 -     1\n"
    " 43 =  50 -  3 -  2 -    1 -      2 +     1\n"
    " 55 =  50 +  3 +  2 -    1 +      1 +     0\n"
    " 51 =  50 -  3 +  2 +    1 +      1 +     0\n"
    " 53 =  50 +  3 +  2 -    1 -      1 +     0\n"
    " 49 =  50 -  3 +  2 +    1 -      1 +     0\n";
// Each SS sums the squared column of the decomposition: A gives 8 * 3 * 3 = 72, and S(B) gives 4 *
// 4 + 4 * 1 = 20. F divides by the mean square of the term under ET, so A is 72 / 2 = 36 on AS(B)
// and B is 32 / 10 = 3.2 on S(B). The error terms themselves have no F.
const std::string kAnova =
    "ANOVA Table:\n"
    "Source        df       SS         MS        F     ET\n"
    "u              1    20000.0    20000.0 2000.00**  S(B)\n"
    "A              1       72.0       72.0   36.00*   AS(B)\n"
    "B              1       32.0       32.0    3.20    S(B)\n"
    "AB             1        8.0        8.0    4.00    AS(B)\n"
    "S(B)           2       20.0       10.0\n"
    "AS(B)          2        4.0        2.0\n"
    "TOTAL          8    20136.0\n";
// The numbers are those of the plain table, but F has three decimals here, and the title and total
// row are spelled differently.
const std::string kAnovaLatex =
    "ANOVA TABLE:\n"
    "\\startanovatable\n"
    "$\\mu$        &   1 &    20000.0 &    20000.0 &  2000.000**   &  S(B) \\\\\n"
    "A            &   1 &       72.0 &       72.0 &    36.000*    &  AS(B) \\\\\n"
    "B            &   1 &       32.0 &       32.0 &     3.200     &  S(B) \\\\\n"
    "AB           &   1 &        8.0 &        8.0 &     4.000     &  AS(B) \\\\\n"
    "S(B)         &   2 &       20.0 &       10.0 & & \\\\\n"
    "AS(B)        &   2 &        4.0 &        2.0 & & \\\\\n"
    "\\hline\n"
    "Total        &   8 &    20136.0 & & &  \\\\\n"
    "\\stopanovatable\n";

// Expects text with bare "\n"; a line end that already had its CR would get a second one.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string ReadFile(const std::filesystem::path& path) {
  // Binary mode keeps the CR bytes; a text mode read on Windows would turn CR LF into "\n" and
  // hide what the tests check.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that could not be opened adds nothing here, so the result is an empty string and the
  // caller's comparison fails.
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Gives each test the small design already computed and a folder of its own, removed afterwards.
// Tests that need another design build it over this one.
class ReportSwitchesTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    const char* base = std::getenv("KESTRA_TEST_TMP");
    // The environment variable, if set, replaces the system's temporary folder. The test name in
    // the path keeps tests of this class that run at the same time in separate processes from
    // sharing out.txt.
    dir_ = std::filesystem::path(
               base != nullptr ? base : std::filesystem::temp_directory_path().string()) /
           ("reports-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    BuildSmallExample();
  }
  void TearDown() override {
    std::error_code ignored;
    // With an error code the removal does not throw, so a leftover folder cannot fail a test.
    std::filesystem::remove_all(dir_, ignored);
    ConsoleTest::TearDown();
  }

  // Runs the report into a file and returns the bytes written.
  template <typename Report>
  std::string ToFile(Report report) {
    const auto path = dir_ / "out.txt";
    TextFile file;
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_TRUE(file.Open(path.string(), TextFile::Mode::kRewrite)) << file.Error();
    report(file);
    // The file is closed before it is read back, so that the bytes compared are those of the
    // finished file. Each call rewrites the same file, which lets one test call ToFile twice.
    EXPECT_TRUE(file.Close()) << file.Error();
    return ReadFile(path);
  }

  std::filesystem::path dir_;
};

TEST_F(ReportSwitchesTest, FormatSwitchesChooseTheFormAndLeadWithAnEmptyLineInFiles) {
  struct Case {
    ExerciseReport report;
    OutputFormats format;
    std::string text;
  };
  // The last case shows that the problem has no LaTeX form: the raw data come out plain even when
  // LaTeX is chosen.
  const Case cases[] = {
      {WriteModel, OutputFormats::OriginalAscii, kModel},
      {WriteModel, OutputFormats::LaTex, kModelLatex},
      {WriteAnovaTable, OutputFormats::OriginalAscii, kAnova},
      {WriteAnovaTable, OutputFormats::LaTex, kAnovaLatex},
      {WriteEstEquations, OutputFormats::OriginalAscii, kEstEquations},
      {WriteEstEquations, OutputFormats::LaTex, kEstEquationsLatex},
      {WriteProblem, OutputFormats::LaTex, kRawData},
  };
  for (const auto& c : cases) {
    Out.OutputFormat = c.format;
    PagedStringDest screen;
    // The count of lines is shared by all paged output. Starting each case at 0 keeps the longest
    // report, 19 lines, below the pause at 24, for which no key is scripted.
    PageLines() = 0;
    c.report(TheExercise(), screen, true);
    EXPECT_EQ(screen.Text(), c.text);
    StringDest file;
    c.report(TheExercise(), file, false);
    EXPECT_EQ(file.Text(), "\n" + c.text);
  }
}

TEST_F(ReportSwitchesTest, EffectSizesFollowTheAnovaTableWithEffects) {
  StringDest effects;
  // The expected section comes from the report's own writer, so this test checks its place in the
  // solution and not its values. It is written without a leading empty line; the solution adds
  // that.
  WriteEffectSizesPlain(TheExercise(), effects, false);
  ::Run.Effects = true;
  const std::string bytes = ToFile([](TextFile& f) { WriteSolution(TheExercise(), f, false); });
  // In a file each report has an empty line before it and each but the last has one after it, so
  // two empty lines part neighbours.
  EXPECT_EQ(bytes, WithCrLf("\n" + kFactorList + "\n" + "\n" + kCellMeans + "\n" + "\n" + kModel +
                            "\n" + "\n" + kEstEquations + "\n" + "\n" + kDecomposition + "\n" +
                            "\n" + kAnova + "\n" + "\n" + effects.Text()));
  // On the screen: no empty line before each report, one after.
  Out.OutputFormat = OutputFormats::LaTex;
  StringDest latex;
  WriteEffectSizesLatex(TheExercise(), latex, false);
  StringDest screen;
  PageLines() = 0;
  // Spaces are supplied for any pauses; how many are used is not checked.
  Keys(std::string(10, ' '));
  WriteSolution(TheExercise(), screen, true);
  // Only the tail is compared: the ANOVA table, one empty line and the effect sizes. The 1 taken
  // off is that empty line. Were the output shorter than the tail, the unsigned start would wrap
  // and substr would throw.
  EXPECT_EQ(
      screen.Text().substr(screen.Text().size() - latex.Text().size() - kAnovaLatex.size() - 1),
      kAnovaLatex + "\n" + latex.Text());
}

TEST_F(ReportSwitchesTest, FollowupTestsFollowTheEffectSizesWithFollowup) {
  StringDest effects;
  WriteEffectSizesPlain(TheExercise(), effects, false);
  StringDest followup;
  WriteFollowupPlain(TheExercise(), followup, false);
  ::Run.Effects = true;
  ::Run.Followup = true;
  const std::string bytes = ToFile([](TextFile& f) { WriteSolution(TheExercise(), f, false); });
  EXPECT_EQ(bytes,
            WithCrLf("\n" + kFactorList + "\n" + "\n" + kCellMeans + "\n" + "\n" + kModel + "\n" +
                     "\n" + kEstEquations + "\n" + "\n" + kDecomposition + "\n" + "\n" + kAnova +
                     "\n" + "\n" + effects.Text() + "\n" + "\n" + followup.Text()));
  // rfind with position 0 can match only at the start, so this tests that the text begins with the
  // title.
  EXPECT_EQ(followup.Text().rfind("FOLLOW-UP TESTS:\n", 0), 0u);
  // Without EFFECTS the follow-up tests follow the ANOVA table.
  ::Run.Effects = false;
  const std::string without = ToFile([](TextFile& f) { WriteSolution(TheExercise(), f, false); });
  EXPECT_EQ(without, WithCrLf("\n" + kFactorList + "\n" + "\n" + kCellMeans + "\n" + "\n" + kModel +
                              "\n" + "\n" + kEstEquations + "\n" + "\n" + kDecomposition + "\n" +
                              "\n" + kAnova + "\n" + "\n" + followup.Text()));
}

TEST_F(ReportSwitchesTest, SolutionFileHoldsEveryReportWithCrLf) {
  const std::string bytes = ToFile([](TextFile& f) { WriteSolution(TheExercise(), f, false); });
  // The last report is followed by no empty line.
  EXPECT_EQ(bytes,
            WithCrLf("\n" + kFactorList + "\n" + "\n" + kCellMeans + "\n" + "\n" + kModel + "\n" +
                     "\n" + kEstEquations + "\n" + "\n" + kDecomposition + "\n" + "\n" + kAnova));
}

TEST_F(ReportSwitchesTest, SolutionLeavesOutWhatTheOptionWordsTurnOff) {
  ::Run.ShowModel = false;
  ::Run.ShowEstEq = false;
  ::Run.ShowDecomp = false;
  Out.OutputFormat = OutputFormats::LaTex;
  const std::string bytes = ToFile([](TextFile& f) { WriteSolution(TheExercise(), f, false); });
  // The design and the cell means read the same under LaTeX as in the plain form.
  EXPECT_EQ(bytes,
            WithCrLf("\n" + kFactorList + "\n" + "\n" + kCellMeans + "\n" + "\n" + kAnovaLatex));

  // On the screen: no leading empty line, and 30 lines with one pause.
  ::Run.ShowModel = true;
  Keys(" ");
  PageLines() = 0;
  PagedStringDest screen;
  WriteSolution(TheExercise(), screen, true);
  EXPECT_EQ(console().KeysLeft(), 0u);
  // The 30 lines are 4 of design, 10 of means, 2 of model, 11 of ANOVA table and 3 empty ones
  // between them. The pause after 24 restarts the count, which leaves 6.
  EXPECT_EQ(PageLines(), 30 - 24);
  EXPECT_EQ(screen.Text(),
            kFactorList + "\n" + kCellMeans + "\n" + kModelLatex + "\n" + kAnovaLatex);
}

TEST_F(ReportSwitchesTest, ProblemFile) {
  const std::string bytes = ToFile([](TextFile& f) { WriteProblem(TheExercise(), f, false); });
  EXPECT_EQ(bytes, WithCrLf("\n" + kRawData));
}

TEST_F(ReportSwitchesTest, SolutionFromTheProgramsOwnDataComputation) {
  // The same data set made by the program's parameter stage and data
  // computation instead of the test's own arithmetic.
  ::Run.RecordOn = false;
  BuildReportDesign(1, 1, 2, {2, 2});
  const int values[] = {50, 3, -2, 1, 2, 1, 1, 0};
  // Estimates counts from 1 and the array from 0. The eight values are u, A, B, AB, two for S(B)
  // and two for AS(B), as many as the 2 * 2 * 2 observations.
  for (int j = 1; j <= 8; ++j) Model.Estimates[j] = static_cast<int16_t>(values[j - 1]);
  ComputeAllTermSS(Model);
  ASSERT_TRUE(ComputeData(Model, ::Run));
  StringDest file;
  WriteSolution(TheExercise(), file, false);
  EXPECT_EQ(file.Text(), "\n" + kFactorList + "\n" + "\n" + kCellMeans + "\n" + "\n" + kModel +
                             "\n" + "\n" + kEstEquations + "\n" + "\n" + kDecomposition + "\n" +
                             "\n" + kAnova);
}

TEST_F(ReportSwitchesTest, DesignWithoutFactors) {
  // Only u and S: three subjects with effects 1, -2 (and 1 for the last).
  BuildReportDesign(0, 0, 3, {});
  // The scores are 11, 8 and 11 with mean 10. That gives 3 * 100 = 300 for u and 1 + 4 + 1 = 6 for
  // S on 2 df, so F is 300 / 3 = 100.
  SetParameters({10, 1, -2});
  StringDest problem;
  WriteProblem(TheExercise(), problem, true);
  EXPECT_EQ(problem.Text(),
            "Sub  1:   11\n"
            "Sub  2:    8\n"
            "Sub  3:   11\n");
  StringDest solution;
  WriteSolution(TheExercise(), solution, false);
  // With no factors the design lists only its subjects, the cell means shrink to u, and u is
  // tested against S. The decomposition rows are not aligned here, as 8 stands without a leading
  // blank.
  EXPECT_EQ(solution.Text(),
            "\n"
            "Design:\n"
            "     3 Subjects per group.\n"
            "\n"
            "\n"
            "Cell:        Mean:\n"
            "u              10\n"
            "\n"
            "\n"
            "Model:\n"
            "  Y  =     u + S \n"
            "   i            i\n"
            "\n"
            "\n"
            "Estimation Equations:\n"
            " \n"
            "u = Y \n"
            "     .\n"
            " \n"
            "S  = Y  - u\n"
            " i    i    \n"
            "\n"
            "\n"
            "Decomposition Matrix:\n"
            "11 =  10 +1\n"
            "8 =  10 -2\n"
            "11 =  10 +1\n"
            "\n"
            "\n"
            "ANOVA Table:\n"
            "Source        df       SS         MS        F     ET\n"
            "u              1      300.0      300.0  100.00**  S\n"
            "S              2        6.0        3.0\n"
            "TOTAL          3      306.0\n");
}
