// `kestra make --format latex` and `--format pdf`: the documents of every
// exercise with kestra.sty beside them, compiled in place, and the
// PDF whose text holds the numbers of the text key; a clear refusal when
// pdflatex is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "command/make_run.h"
#include "documents/latex_documents.h"
#include "output/temp_files.h"
#include "platform/child_process.h"
#include "test_support.h"

namespace {

class MakeLatexTest : public ConsoleTest {
 protected:
  TempDir dir_;
};

bool HaveTex() { return ProgramInPath("pdflatex") && ProgramInPath("pdftotext"); }

/// The SS and MS columns of the plain ANOVA table of a key.
std::vector<std::string> AnovaNumbers(const std::string& key) {
  std::vector<std::string> numbers;
  std::stringstream in(key);
  std::string line;
  bool in_table = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "ANOVA Table:") {
      in_table = true;
      std::getline(in, line);  // the column heads
      continue;
    }
    if (!in_table || line.empty()) continue;
    std::stringstream cells(line);
    std::vector<std::string> words;
    for (std::string w; cells >> w;) words.push_back(w);
    if (words.size() >= 3) numbers.push_back(words[2]);
    if (words.size() >= 4) numbers.push_back(words[3]);
  }
  return numbers;
}

/// The F column of the plain ANOVA table of a key, marks taken off; the
/// grand mean's F in *grand_mean (empty when its row is left out).
std::vector<std::string> TextKeyF(const std::string& key, std::string* grand_mean) {
  std::vector<std::string> fs;
  grand_mean->clear();
  std::stringstream in(key);
  std::string line;
  bool in_table = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "ANOVA Table:") {
      in_table = true;
      std::getline(in, line);
      continue;
    }
    if (!in_table || line.empty()) continue;
    std::stringstream cells(line);
    std::vector<std::string> words;
    for (std::string w; cells >> w;) words.push_back(w);
    if (words.size() < 6) continue;  // only a fixed term has F and its error term
    std::string f = words[4];
    while (!f.empty() && f.back() == '*') f.pop_back();
    if (words[0] == "u") *grand_mean = f;
    fs.push_back(f);
  }
  return fs;
}

/// The F cells (the fifth) of the ANOVA rows of key.tex, marks taken off.
std::vector<std::string> LatexKeyF(const std::string& tex) {
  std::vector<std::string> fs;
  const size_t from = tex.find("\\startanovatable");
  const size_t to = tex.find("\\stopanovatable");
  std::stringstream in(tex.substr(from, to - from));
  std::string line;
  while (std::getline(in, line)) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, '&');) cells.push_back(cell);
    if (cells.size() < 6) continue;
    std::stringstream f(cells[4]);
    std::string word;
    if (!(f >> word)) continue;
    while (!word.empty() && word.back() == '*') word.pop_back();
    fs.push_back(word);
  }
  return fs;
}

// key.tex prints every F as key.txt does, and the Moodle feedback too: the
// same digits, so that a student who compares them sees one number.
TEST_F(MakeLatexTest, EveryDocumentPrintsFAsTheTextKey) {
  struct Case {
    std::vector<std::string> design;
  };
  const Case cases[] = {
      {{"--within", "2", "--levels", "2,3", "--subjects", "3", "--seed", "1,2,3"}},
      {{"--within", "1", "--between", "1", "--levels", "3,2", "--subjects", "4", "--seed", "7,8,9",
        "--decimals", "1", "--options", "CORRECTED+"}},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all("f");
    std::vector<std::string> args = c.design;
    for (const char* a : {"--format", "text,latex,moodle", "--out", "f"}) args.push_back(a);
    const MakeRun run = RunMake(args);
    ASSERT_EQ(run.code, 0) << run.err;
    std::string grand_mean;
    const std::vector<std::string> text_f = TextKeyF(ReadFile("f/key.txt"), &grand_mean);
    ASSERT_GE(text_f.size(), 2u);
    EXPECT_EQ(LatexKeyF(ReadFile("f/key.tex")), text_f);
    // The feedback's table leaves out the grand mean.
    const std::string quiz = ReadFile("f/quiz.xml");
    for (const std::string& f : text_f) {
      if (f == grand_mean) continue;
      EXPECT_NE(quiz.find("<td>" + f + "</td>"), std::string::npos) << f;
    }
  }
}

/// The text after leading blanks.
std::string_view Trimmed(std::string_view line) {
  const size_t first = line.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

/// A row of a decomposition table as pdftotext -layout gives it: a score
/// (its minus sign U+2212 or '-'), blanks and "=".
bool IsDecompositionRow(std::string_view line) {
  line = Trimmed(line);
  if (line.substr(0, 3) == "\xE2\x88\x92") line.remove_prefix(3);
  if (!line.empty() && line[0] == '-') line.remove_prefix(1);
  size_t i = 0;
  while (i < line.size() && ((line[i] >= '0' && line[i] <= '9') || line[i] == '.')) ++i;
  if (i == 0) return false;
  const std::string_view rest = Trimmed(line.substr(i));
  return i < line.size() && line[i] == ' ' && !rest.empty() && rest[0] == '=';
}

/// The head of a decomposition table: the score Y with its subscript
/// letters, blanks and "=", the terms without "+" between them (the model's
/// line has them).
bool IsDecompositionHead(std::string_view line) {
  const std::string_view t = Trimmed(line);
  if (t.empty() || t[0] != 'Y' || line.find(" + ") != std::string_view::npos) return false;
  size_t i = 1;
  while (i < t.size() && t[i] >= 'i' && t[i] <= 't') ++i;
  const std::string_view rest = Trimmed(t.substr(i));
  return i < t.size() && t[i] == ' ' && !rest.empty() && rest[0] == '=';
}

/// Where the decomposition tables of a key's PDF start badly: a table that
/// begins at the foot of a page with fewer than `keep` of its `rows` rows
/// there, or the section heading on a page before its first table.
std::vector<std::string> LonelyStarts(const std::string& text, int rows, int keep) {
  std::vector<std::string> faults;
  std::stringstream split(text);
  int page = 0;
  int heading_page = -1;
  int in_table = -1;    // rows of the current table seen so far; -1 before the first
  int start_page = -1;  // the page where the current table starts
  int start_rows = 0;   // its rows on that page
  const auto check_start = [&] {
    if (start_page >= 0 && start_rows < std::min(keep, rows)) {
      faults.push_back("a table starts with " + std::to_string(start_rows) + " rows on page " +
                       std::to_string(start_page + 1));
    }
    start_page = -1;
  };
  for (std::string text_page; std::getline(split, text_page, '\f'); ++page) {
    std::stringstream in(text_page);
    for (std::string line; std::getline(in, line);) {
      if (Trimmed(line) == "Decomposition of the scores") heading_page = page;
      if (heading_page < 0) continue;
      if (IsDecompositionHead(line) && (in_table < 0 || in_table == rows)) {
        if (in_table < 0 && heading_page != page) {
          faults.push_back("the heading alone on page " + std::to_string(heading_page + 1));
        }
        check_start();
        in_table = 0;
        start_page = page;
        start_rows = 0;
      } else if (IsDecompositionRow(line) && in_table >= 0) {
        ++in_table;
        if (start_page == page) ++start_rows;
      }
    }
    check_start();
  }
  if (in_table != rows)
    faults.push_back("the last table has " + std::to_string(in_table) + " rows");
  return faults;
}

// A decomposition table starts with its head and at least five rows on one
// page, and the section heading stands with its first table: designs whose
// keys began a table with its heading alone, or with two to four rows, at
// the foot of a page before.
TEST_F(MakeLatexTest, DecompositionTablesStartWithTheirFirstRows) {
  if (!HaveTex()) GTEST_SKIP() << "pdflatex or pdftotext not installed";
  struct Case {
    std::vector<std::string> design;
    int scores;
  };
  const Case cases[] = {
      {{"--within", "3", "--levels", "2,4,2", "--subjects", "3"}, 48},  // the heading alone
      {{"--within", "1", "--between", "1", "--levels", "3,2", "--subjects", "4"}, 24},  // 4 rows
      {{"--within", "3", "--between", "2", "--levels", "2,2,2,2,3", "--subjects", "2"},
       96},                                                                 // the heading alone
      {{"--within", "5", "--levels", "2,2,2,2,2", "--subjects", "2"}, 64},  // 2 rows
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all("k");
    std::vector<std::string> args = c.design;
    for (const char* a : {"--seed", "1,2,3", "--format", "pdf", "--out", "k"}) args.push_back(a);
    const MakeRun run = RunMake(args);
    ASSERT_EQ(run.code, 0) << run.err;
    const ChildResult r =
        RunChild({"pdftotext", "-layout", "key.pdf", "key-text.txt"}, "k", "run.txt", 60);
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_EQ(LonelyStarts(ReadFile("k/key-text.txt"), c.scores, 5), std::vector<std::string>{})
        << c.design[1] << " " << c.design[3];
  }
}

TEST_F(MakeLatexTest, LatexDocumentsOfAClassCompileWhereTheyAre) {
  const MakeRun run = RunMake({"--within", "1", "--between", "1", "--levels", "3,2", "--count", "2",
                               "--secret", "s", "--format", "latex", "--out", "class"});
  ASSERT_EQ(run.code, 0) << run.err;
  for (const char* folder : {"class/001/", "class/002/"})
    EXPECT_EQ(ReadFile(std::string(folder) + "kestra.sty"), KestraStyText()) << folder;
  EXPECT_FALSE(std::filesystem::exists("class/kestra.sty"));
  const std::string index = ReadFile("class/index.csv");
  EXPECT_NE(index.find("001/problem.tex 001/key.tex 001/kestra.sty"), std::string::npos) << index;
  EXPECT_NE(ReadFile("class/002/key.tex").find("\\begin{document}"), std::string::npos);
  if (!HaveTex()) GTEST_SKIP() << "pdflatex not installed (Debian: texlive-latex-base)";
  // Compiled where they are, in an environment without TEXINPUTS: the package
  // is found by its plain name, and LaTeX warns about nothing.
  const char* old = std::getenv("TEXINPUTS");
  const std::string saved = old != nullptr ? old : "";
  unsetenv("TEXINPUTS");
  for (const char* doc : {"problem", "key"}) {
    const ChildResult r = RunChild({"pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                                    "-no-shell-escape", std::string(doc) + ".tex"},
                                   "class/001", "run.txt", 120);
    EXPECT_EQ(r.exit_code, 0) << doc << ReadFile("class/001/run.txt");
    const std::string log = ReadFile("class/001/" + std::string(doc) + ".log");
    EXPECT_EQ(log.find("You have requested package"), std::string::npos) << doc;
    EXPECT_NE(log.find("kestra.sty"), std::string::npos) << doc;
  }
  if (old != nullptr) setenv("TEXINPUTS", saved.c_str(), 1);
}

TEST_F(MakeLatexTest, PdfKeyHoldsTheNumbersOfTheTextKey) {
  if (!HaveTex()) GTEST_SKIP() << "pdflatex or pdftotext not installed";
  const MakeRun run = RunMake({"--within", "2", "--levels", "2,3", "--subjects", "3", "--seed",
                               "1,2,3", "--format", "text,pdf", "--out", "one"});
  ASSERT_EQ(run.code, 0) << run.err;
  for (const char* pdf : {"one/problem.pdf", "one/key.pdf"})
    EXPECT_EQ(ReadFile(pdf).substr(0, 5), "%PDF-") << pdf;
  const ChildResult r = RunChild({"pdftotext", "key.pdf", "key-text.txt"}, "one", "run.txt", 60);
  ASSERT_EQ(r.exit_code, 0);
  const std::string text = ReadFile("one/key-text.txt");
  const std::vector<std::string> numbers = AnovaNumbers(ReadFile("one/key.txt"));
  ASSERT_FALSE(numbers.empty());
  for (const std::string& n : numbers) EXPECT_NE(text.find(n), std::string::npos) << n;
  EXPECT_NE(text.find("Seeds: 1, 2, 3"), std::string::npos);
}

TEST_F(MakeLatexTest, PdfWithoutPdflatexIsRefusedBeforeAnythingIsWritten) {
  const char* old = std::getenv("PATH");
  const std::string saved = old != nullptr ? old : "";
  setenv("PATH", dir_.Absolute().c_str(), 1);  // a folder without programs
  const MakeRun run =
      RunMake({"--within", "1", "--seed", "1,2,3", "--format", "pdf", "--out", "none"});
  setenv("PATH", saved.c_str(), 1);
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("pdflatex"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("texlive-latex-base"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists("none/problem.pdf"));
}

}  // namespace
