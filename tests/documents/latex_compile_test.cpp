// LaTeX compiled for real: a Teacher output file with every report in LaTeX
// form, included in a document by \input and by \kestrainput, and the
// problem sheets and keys of designs that need \S, \AE and a decomposition
// over several pages. Each log must be free of errors and undefined commands,
// and the text of each key's PDF must hold its ANOVA numbers. Skipped when
// pdflatex or pdftotext is not installed. With KESTRA_KEEP_TEX set to a
// folder, the documents and PDFs are kept there to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "documents/latex_documents.h"
#include "documents/latex_macros.h"
#include "output/temp_files.h"
#include "platform/child_process.h"
#include "reports/anova_table.h"
#include "reports/cell_means.h"
#include "reports/design_reports.h"
#include "reports/exercise.h"
#include "reports/raw_data.h"
#include "reports/report_fixture.h"
#include "reports/report_switches.h"
#include "reports/value_writer.h"
#include "settings/run_settings.h"

namespace {

bool TexToolsMissing() { return !ProgramInPath("pdflatex") || !ProgramInPath("pdftotext"); }

#define SKIP_WITHOUT_TEX()                                                              \
  if (TexToolsMissing()) {                                                              \
    GTEST_SKIP() << "pdflatex or pdftotext not installed (Debian: texlive-latex-base, " \
                    "poppler-utils)";                                                   \
  }

struct Design {
  const char* name;
  int16_t W, B, S;
  std::vector<int16_t> levels;
  int16_t decimals;
};

const Design kDesigns[] = {
    {"within-only", 1, 0, 3, {3}, 0},               // subjects \S
    {"five-factors", 2, 3, 2, {2, 2, 2, 2, 2}, 0},  // \AE; a decomposition over pages
    {"mixed", 1, 1, 3, {3, 2}, 1},                  // values with a decimal
    {"no-factors", 0, 0, 4, {}, 0},
};

/// Builds the design and gives it parameter values that vary (a grand mean
/// of 50, effects from -5 to 5).
void BuildWithValues(const Design& d) {
  BuildReportDesign(d.W, d.B, d.S, d.levels);
  SetDecimalPlaces(d.decimals);
  std::vector<int> values;
  uint32_t state = 12345;
  for (int j = 1; j <= Model.NumObs; ++j) {
    state = state * 1103515245u + 12345u;
    values.push_back(j == 1 ? 50 : static_cast<int>((state >> 16) % 11) - 5);
  }
  SetParameters(values);
}

/// Errors and undefined commands in a LaTeX log.
std::vector<std::string> LogFaults(const std::string& log) {
  std::vector<std::string> faults;
  std::stringstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    if ((!line.empty() && line[0] == '!') || line.find("Undefined control") != std::string::npos ||
        line.find("undefined") != std::string::npos ||
        line.find("invalid in math mode") != std::string::npos)
      faults.push_back(line);
  }
  return faults;
}

/// The SS and MS numbers of the LaTeX ANOVA rows: the cells 3 and 4.
std::vector<std::string> AnovaNumbers() {
  StringDest dest;
  WriteAnovaLatex(TheExercise(), dest, false);
  std::vector<std::string> numbers;
  std::stringstream in(dest.Text());
  std::string line;
  while (std::getline(in, line)) {
    if (line.find('&') == std::string::npos) continue;
    std::stringstream cells(line);
    std::string cell;
    for (int i = 0; std::getline(cells, cell, '&'); ++i) {
      const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
      if ((i == 2 || i == 3) && a != std::string::npos)
        numbers.push_back(cell.substr(a, b - a + 1));
    }
  }
  return numbers;
}

class LatexCompileTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ASSERT_TRUE(dir_.Ok());
    WriteFile("kestra.sty", KestraStyText());
  }

  /// Compiles name.tex in the test folder; returns its log.
  std::string Compile(const std::string& name) {
    const ChildResult r = RunChild({"pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                                    "-no-shell-escape", name + ".tex"},
                                   ".", "run.txt", 120);
    EXPECT_TRUE(r.started) << r.error;
    EXPECT_EQ(r.exit_code, 0) << name << ": " << ReadFile(name + ".log");
    Keep(name + ".tex");
    Keep(name + ".pdf");
    return ReadFile(name + ".log");
  }

  std::string PdfText(const std::string& pdf) {
    const ChildResult r = RunChild({"pdftotext", pdf, "text.txt"}, ".", "run.txt", 60);
    EXPECT_EQ(r.exit_code, 0);
    return ReadFile("text.txt");
  }

  void Keep(const std::string& file) {
    const char* keep = std::getenv("KESTRA_KEEP_TEX");
    if (keep == nullptr) return;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(keep) / prefix_;
    std::filesystem::create_directories(folder, ec);
    for (const std::string& f :
         {file, std::string("kestra.sty"), std::string("out.tex"), std::string("out-terms.tex")}) {
      if (std::filesystem::exists(f))
        std::filesystem::copy_file(f, folder / f, std::filesystem::copy_options::overwrite_existing,
                                   ec);
    }
  }

  TempDir dir_;
  std::string prefix_;
};

// Writes every report of the Teacher menu to an output file as the menu
// does with the disk file on and the LaTeX format, note lines included.
void WriteTeacherFile(const std::string& name) {
  Out.OutputFormat = OutputFormats::LaTex;
  TextFile file;
  ASSERT_TRUE(file.Open(name, TextFile::Mode::kRewrite));
  file.WriteLn("* notes of the teacher: 50% of the marks & more");
  file.Write(" ");
  using Report = ExerciseReport;
  const Report reports[] = {WriteRawData, WriteCellMeans,    WriteAnovaTable,    WriteFactorList,
                            WriteModel,   WriteEstEquations, WriteDecomposition, WriteEffectCodes};
  for (Report report : reports) {
    report(TheExercise(), file, false);
    std::string error;
    ASSERT_TRUE(UpdateTermMacroFile(TheExercise(), name, &error)) << error;
  }
  file.WriteLn("* a last note");
  ASSERT_TRUE(file.Close());
}

TEST_F(LatexCompileTest, TeacherOutputFileWithEveryReportCompiles) {
  SKIP_WITHOUT_TEX();
  for (const Design& d : kDesigns) {
    SCOPED_TRACE(d.name);
    prefix_ = d.name;
    BuildWithValues(d);
    WriteTeacherFile("out.tex");
    const std::string before = ReadFile("out.tex");
    // A plain \input, and \kestrainput, with text around that uses the
    // LaTeX commands whose names are term names.
    WriteFile("plain.tex",
              "\\documentclass{article}\n\\usepackage{kestra}\n\\begin{document}\n"
              "Text with \\L, \\O, \\AE\\ and \\H{o}.\n\\input{out}\n"
              "After the reports: \\AE, \\O.\n\\end{document}\n");
    WriteFile("explicit.tex",
              "\\documentclass{article}\n\\usepackage{kestra}\n\\begin{document}\n"
              "\\kestrainput{out.tex}\n\\end{document}\n");
    for (const char* doc : {"plain", "explicit"}) {
      const std::string log = Compile(doc);
      EXPECT_EQ(LogFaults(log), std::vector<std::string>{}) << doc;
      // Reading the term macros adds nothing to the paragraph before the reports.
      EXPECT_EQ(log.find("in paragraph at lines 4--5"), std::string::npos) << doc;
      const std::string text = PdfText(std::string(doc) + ".pdf");
      for (const std::string& n : AnovaNumbers()) EXPECT_NE(text.find(n), std::string::npos) << n;
      // The term-name commands keep their meaning in the text.
      if (std::string(doc) == "plain") {
        EXPECT_NE(text.find("Æ"), std::string::npos);
      }
      EXPECT_NE(text.find("Decomposition Matrix:"), std::string::npos);
      EXPECT_NE(text.find("a last note"), std::string::npos);
    }
    EXPECT_EQ(ReadFile("out.tex"), before);  // the output file is only read
  }
}

TEST_F(LatexCompileTest, ProblemSheetAndKeyCompileAndHoldTheNumbers) {
  SKIP_WITHOUT_TEX();
  for (const Design& d : kDesigns) {
    SCOPED_TRACE(d.name);
    prefix_ = d.name;
    BuildWithValues(d);
    const LatexSheet sheet{"s07", std::array<int, 3>{11, 22, 333}};
    WriteFile("problem.tex", ProblemTex(TheExercise(), sheet));
    WriteFile("key.tex", KeyTex(TheExercise(), sheet));
    for (const char* doc : {"problem", "key"}) {
      EXPECT_EQ(LogFaults(Compile(doc)), std::vector<std::string>{}) << doc;
    }
    const std::string problem = PdfText("problem.pdf");
    const std::string key = PdfText("key.pdf");
    for (const std::string& n : AnovaNumbers()) EXPECT_NE(key.find(n), std::string::npos) << n;
    for (const std::string* text : {&problem, &key}) {
      EXPECT_NE(text->find("s07"), std::string::npos);
      EXPECT_NE(text->find(ExerciseCode(TheExercise())), std::string::npos);
    }
    EXPECT_NE(key.find("Seeds: 11, 22, 333"), std::string::npos);
    EXPECT_EQ(problem.find("333"), std::string::npos);
  }
}

/// The lines of a log that report a box wider than its line.
std::vector<std::string> OverfullBoxes(const std::string& log) {
  std::vector<std::string> boxes;
  std::stringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find("Overfull \\hbox") != std::string::npos) boxes.push_back(line);
  }
  return boxes;
}

bool IsNumber(const std::string& word) {
  size_t i = word[0] == '-' ? 1 : 0;
  if (i >= word.size()) return false;
  bool digits = false, point = false;
  for (; i < word.size(); ++i) {
    if (word[i] >= '0' && word[i] <= '9') {
      digits = true;
    } else if (word[i] == '.' && !point && digits) {
      point = true;
    } else {
      return false;
    }
  }
  return digits && word.back() != '.';
}

/// The numbers of the data section of a problem sheet's text, line by line
/// in the order of the page (pdftotext -layout), page heads left out.
std::vector<std::string> DataNumbers(const std::string& text) {
  std::vector<std::string> numbers;
  std::stringstream in(text);
  bool in_data = false;
  for (std::string line; std::getline(in, line);) {
    std::stringstream words(line);
    std::string first;
    words >> first;
    if (first == "Data") in_data = true;
    if (first == "Questions") in_data = false;
    if (!in_data || line.find("Exercise") != std::string::npos) continue;
    std::stringstream again(line);
    for (std::string w; again >> w;) {
      if (IsNumber(w)) numbers.push_back(w);
    }
  }
  return numbers;
}

/// What DataNumbers must read for the current data set: for each part of the
/// raw data tables (their widths read from problem.tex), every subject's
/// number and its scores in the part's cells.
std::vector<std::string> ExpectedDataNumbers(const std::string& tex) {
  std::vector<int> part_cells;
  for (size_t at = tex.find("\\begin{longtable}"); at != std::string::npos;
       at = tex.find("\\begin{longtable}", at + 1)) {
    const size_t star = tex.find("r*{", at);
    part_cells.push_back(std::stoi(tex.substr(star + 3)));
  }
  std::vector<std::string> numbers;
  const int cells = Model.WithinCells;
  int from = 1;
  for (const int n : part_cells) {
    for (int obs_start = 1, s = 1; obs_start <= Model.NumObs; obs_start += cells, ++s) {
      numbers.push_back(std::to_string((s - 1) % Model.SubjectsPerGroup + 1));
      for (int c = from; c < from + n; ++c) {
        const std::string v = ValueText(DataScore(Model, obs_start + c - 1), 2,
                                        PrintDecimals(TheExercise()), Out.ValueDivisor);
        numbers.push_back(v.substr(v.find_first_not_of(' ')));
      }
    }
    from += n;
  }
  EXPECT_EQ(from, cells + 1) << "the parts do not cover every cell";
  return numbers;
}

// Wide tables are set in parts that fit the text width: no overfull box in
// the problem sheet or the key of designs with three and four within factors
// (10 columns of labels such as A1 B4 C1 do not fit), with groups, and with
// wide values; and every score is read back from the problem sheet's PDF in
// its place.
TEST_F(LatexCompileTest, WideTablesFitTheTextWidthAndKeepEveryScore) {
  SKIP_WITHOUT_TEX();
  const Design designs[] = {
      {"three-within", 3, 0, 3, {2, 4, 2}, 0},
      {"three-within-one-between", 3, 1, 3, {2, 4, 2, 2}, 0},
      {"three-within-two-between", 3, 2, 2, {2, 2, 2, 2, 3}, 1},
      {"four-within", 4, 0, 2, {3, 3, 3, 2}, 0},
      {"wide-values", 2, 1, 2, {5, 4, 3}, 3},
      {"one-within-of-40", 1, 0, 3, {40}, 0},
  };
  for (const Design& d : designs) {
    SCOPED_TRACE(d.name);
    prefix_ = d.name;
    BuildWithValues(d);
    const LatexSheet sheet{"s07", std::nullopt};
    const std::string problem_tex = ProblemTex(TheExercise(), sheet);
    WriteFile("problem.tex", problem_tex);
    WriteFile("key.tex", KeyTex(TheExercise(), sheet));
    for (const char* doc : {"problem", "key"}) {
      const std::string log = Compile(doc);
      EXPECT_EQ(LogFaults(log), std::vector<std::string>{}) << doc;
      EXPECT_EQ(OverfullBoxes(log), std::vector<std::string>{}) << doc;
    }
    const ChildResult r =
        RunChild({"pdftotext", "-layout", "problem.pdf", "layout.txt"}, ".", "run.txt", 60);
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_EQ(DataNumbers(ReadFile("layout.txt")), ExpectedDataNumbers(problem_tex));
  }
}

// Term names that are LaTeX commands: terms in mathematics, the command
// they replace in text, whether defined in the preamble or in the body.
TEST_F(LatexCompileTest, TermMacrosKeepTheCommandsTheyReplace) {
  SKIP_WITHOUT_TEX();
  WriteFile("names.tex",
            "\\documentclass{article}\n\\usepackage{kestra}\n"
            "\\kestraterm{H}{\\eta}\n\\kestraterm{AE}{(\\alpha\\varepsilon)}\n"
            "\\begin{document}\n"
            "\\kestraterm{P}{\\rho}\\kestraterm{O}{\\omega}\\kestraterm{L}{\\lambda}"
            "\\kestraterm{S}{\\pi}\\kestrascore{Y}{Y}\n"
            "Math: $\\H{hh} + \\AE{ae} + \\P{pp} + \\O{oo} + \\L{ll} + \\S{ss} + \\Y{i.}$.\n"
            "Text: \\H{o} \\AE \\O \\L.\n"
            "\\end{document}\n");
  EXPECT_EQ(LogFaults(Compile("names")), std::vector<std::string>{});
  const std::string text = PdfText("names.pdf");
  for (const char* piece : {"ηhh", "αε", "ρpp", "ωoo", "λll", "πss", "Æ", "Ø"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece << " in " << text;
}

TEST_F(LatexCompileTest, CompilePdfMakesAPdfAndNamesTheFirstError) {
  SKIP_WITHOUT_TEX();
  BuildWithValues(kDesigns[2]);
  std::string pdf;
  EXPECT_EQ(CompilePdf("key.tex", KeyTex(TheExercise(), LatexSheet{}), &pdf), "");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  const std::string error = CompilePdf(
      "bad.tex", "\\documentclass{article}\\begin{document}\\nosuchcommand\\end{document}\n", &pdf);
  EXPECT_NE(error.find("bad.tex"), std::string::npos) << error;
  EXPECT_NE(error.find("Undefined control sequence"), std::string::npos) << error;
}

}  // namespace
