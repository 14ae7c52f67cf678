// The term macros of a design: their symbols, the definitions of a whole
// model, and the file beside an output file that gathers them.
#include "documents/latex_macros.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/kestra_main.h"
#include "output/temp_files.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "settings/environment.h"

namespace {

class LatexMacrosTest : public ConsoleTest {};

// A name of one letter takes \hat over its symbol, while a product such as AB is put in
// parentheses with \widehat inside them. The nesting part of a name is dropped: S(B) and S(CDE)
// both give \pi, and AS(B) gives (\alpha\pi), just as a plain AS would.
TEST_F(LatexMacrosTest, SymbolsOfTermNames) {
  struct Case {
    const char* name;
    const char* symbol;
    const char* estimate;
  };
  const Case cases[] = {
      {"u", "\\mu", "\\hat{\\mu}"},
      {"A", "\\alpha", "\\hat{\\alpha}"},
      {"E", "\\varepsilon", "\\hat{\\varepsilon}"},
      {"K", "\\lambda", "\\hat{\\lambda}"},
      {"AB", "(\\alpha\\beta)", "(\\widehat{\\alpha\\beta})"},
      {"AE", "(\\alpha\\varepsilon)", "(\\widehat{\\alpha\\varepsilon})"},
      {"S", "\\pi", "\\hat{\\pi}"},
      {"S(B)", "\\pi", "\\hat{\\pi}"},
      {"S(CDE)", "\\pi", "\\hat{\\pi}"},
      {"AS(B)", "(\\alpha\\pi)", "(\\widehat{\\alpha\\pi})"},
      {"ABS", "(\\alpha\\beta\\pi)", "(\\widehat{\\alpha\\beta\\pi})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TermSymbol(c.name), c.symbol) << c.name;
    EXPECT_EQ(EstimateSymbol(c.name), c.estimate) << c.name;
  }
}

TEST_F(LatexMacrosTest, DefinesEveryMacroTheReportsOfAModelUse) {
  BuildReportDesign(1, 1, 2, {2, 2});
  // The whole list is compared, so order counts: the score and the grand mean's estimate first,
  // then each term directly followed by its estimate, whose name has an h in front. The
  // parentheses of a term name are left out of the macro name, so AS(B) becomes ASB and hASB.
  const std::vector<std::string> expected = {
      "\\kestrascore{Y}{Y}",
      "\\kestraconstant{hU}{\\hat{\\mu}}",
      "\\kestraterm{A}{\\alpha}",
      "\\kestraterm{hA}{\\hat{\\alpha}}",
      "\\kestraterm{B}{\\beta}",
      "\\kestraterm{hB}{\\hat{\\beta}}",
      "\\kestraterm{AB}{(\\alpha\\beta)}",
      "\\kestraterm{hAB}{(\\widehat{\\alpha\\beta})}",
      "\\kestraterm{SB}{\\pi}",
      "\\kestraterm{hSB}{\\hat{\\pi}}",
      "\\kestraterm{ASB}{(\\alpha\\pi)}",
      "\\kestraterm{hASB}{(\\widehat{\\alpha\\pi})}",
  };
  EXPECT_EQ(TermMacroLines(TheExercise()), expected);

  // One within factor and no between factor: the subject term is \S.
  BuildReportDesign(1, 0, 3, {3});
  const std::vector<std::string> lines = TermMacroLines(TheExercise());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\\kestraterm{S}{\\pi}"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\\kestraterm{AS}{(\\alpha\\pi)}"), lines.end());
}

// Only an extension in the last part of the path is replaced by -terms.tex. The dot in dir.v2/out
// belongs to the folder and stays, a.b.tex loses just .tex, and the leading dot of .hidden does
// not start an extension.
TEST_F(LatexMacrosTest, FileBesideTheOutputFile) {
  const std::pair<const char*, const char*> cases[] = {
      {"lab3.tex", "lab3-terms.tex"},       {"out", "out-terms.tex"},
      {"dir/out.txt", "dir/out-terms.tex"}, {"dir.v2/out", "dir.v2/out-terms.tex"},
      {".hidden", ".hidden-terms.tex"},     {"a.b.tex", "a.b-terms.tex"},
  };
  for (const auto& [output, beside] : cases) EXPECT_EQ(TermMacroFileName(output), beside);
}

TEST_F(LatexMacrosTest, TermFileGathersTheDesignsOfItsOutputFileAndSparesOtherFiles) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  BuildReportDesign(1, 1, 2, {2, 2});
  std::string error;
  ASSERT_TRUE(UpdateTermMacroFile(TheExercise(), "out.tex", &error)) << error;
  // This text is the baseline for both later updates: the same design must leave it byte for byte,
  // and a new design may only append to it.
  const std::string first = ReadFile("out-terms.tex");
  EXPECT_EQ(first.substr(0, first.find("\r\n")), "% Term macros of Kestra's LaTeX reports");
  // The line ends on both sides of the searched text make it match a whole line, not a piece of a
  // longer one.
  EXPECT_NE(first.find("\r\n\\kestrareportfile{out.tex}\r\n"), std::string::npos);
  EXPECT_NE(first.find("\r\n\\kestraterm{ASB}{(\\alpha\\pi)}\r\n"), std::string::npos);

  // The same design again adds nothing; a second design adds what is new.
  ASSERT_TRUE(UpdateTermMacroFile(TheExercise(), "out.tex", &error)) << error;
  EXPECT_EQ(ReadFile("out-terms.tex"), first);
  BuildReportDesign(1, 0, 3, {3});
  ASSERT_TRUE(UpdateTermMacroFile(TheExercise(), "out.tex", &error)) << error;
  const std::string both = ReadFile("out-terms.tex");
  EXPECT_EQ(both.substr(0, first.size()), first);
  // The second design has the terms A, S and AS. The lines for Y, hU, A and hA are there from the
  // first design, so just S, hS, AS and hAS are appended.
  EXPECT_EQ(both.substr(first.size()),
            "\\kestraterm{S}{\\pi}\r\n\\kestraterm{hS}{\\hat{\\pi}}\r\n"
            "\\kestraterm{AS}{(\\alpha\\pi)}\r\n\\kestraterm{hAS}{(\\widehat{\\alpha\\pi})}\r\n");

  // A file of that name that Kestra did not write is left as it is.
  WriteFile("mine-terms.tex", "my own notes\n");
  // The refusal must show in three ways: a false result, an error that names the file, and
  // unchanged contents.
  EXPECT_FALSE(UpdateTermMacroFile(TheExercise(), "mine.tex", &error));
  EXPECT_NE(error.find("mine-terms.tex"), std::string::npos);
  EXPECT_EQ(ReadFile("mine-terms.tex"), "my own notes\n");
}

// The Teacher menu keeps the term-macro file beside its output file once a
// report goes there in LaTeX form.
TEST_F(LatexMacrosTest, TeacherMenuWritesTheTermFileWithLatexReports) {
  using script_key::kCtrlQ;
  using script_key::kEsc;
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const std::string design =
      "tw1\rb1\rs2\r" + kCtrlQ + kCtrlQ + "050\r13\r2-2\r31\r40\r50\r" + kCtrlQ;
  // The output file is named before the LaTeX format is chosen, so the term file has to come from
  // the later report and not from the format at opening.
  const std::string keys = design + "of" + "out.tex\rnote\r" + kEsc + kCtrlQ + "r " +
                           // The LaTeX format, then the model.
                           "oo" + kCtrlQ + "m " + kCtrlQ + kCtrlQ;
  // The keys must be queued before RunKestra, which reads them as the user's input.
  Keys(keys);
  Env = EnvironmentSettings{};
  Env.Seeds = std::array<int, 3>{1, 2, 3};
  Env.RecordDir = dir.Path("");
  const RunResult result = RunKestra({}, nullptr);
  EXPECT_EQ(result.code, 0) << console().Text();
  const std::string out = ReadFile("out.tex");
  EXPECT_NE(out.find("$ \\Y{ijk} = \\mu + \\A{i}"), std::string::npos) << out;
  const std::string terms = ReadFile("out-terms.tex");
  EXPECT_NE(terms.find("\\kestrareportfile{out.tex}"), std::string::npos) << terms;
  // ASB exists only when A is within and B is between subjects, so this also shows that the typed
  // design took effect.
  EXPECT_NE(terms.find("\\kestraterm{ASB}{(\\alpha\\pi)}"), std::string::npos) << terms;
}

}  // namespace
