// `kestra make --format latex` and `--format pdf`: the documents of every
// exercise with kestra.sty beside them, compiled in place, and the
// PDF whose text holds the numbers of the text key; a clear refusal when
// pdflatex is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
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
