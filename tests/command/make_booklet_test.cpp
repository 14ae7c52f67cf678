// `kestra make --format booklet`: problems.pdf and keys.pdf that print as they
// stand (a class list first, every sheet on a new page, on an odd one with
// --duplex, the names, ids, codes and numbers of every student in roster
// order, nothing past the margins), their sources with latex, the same bytes
// for every --jobs, nothing left behind when pdflatex fails; and the options
// that go with it: --paper, --answer-space, --duplex.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "command/make_run.h"
#include "output/temp_files.h"
#include "platform/child_process.h"
#include "test_support.h"

namespace {

using test_files::ReadFile;
using test_files::TempDir;
using test_files::WriteFile;
namespace fs = std::filesystem;

bool HaveTex() {
  return ProgramInPath("pdflatex") && ProgramInPath("pdftotext") && ProgramInPath("pdfinfo");
}

class MakeBookletTest : public ConsoleTest {
 protected:
  TempDir dir_;
};

/// A line of pdfinfo's report on a PDF ("Pages", "Page size").
std::string PdfInfo(const std::string& pdf, const std::string& field) {
  const ChildResult r = RunChild({"pdfinfo", pdf}, ".", "info.txt", 60);
  EXPECT_EQ(r.exit_code, 0) << pdf;
  std::stringstream in(ReadFile("info.txt"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(field + ":", 0) == 0) {
      const size_t value = line.find_first_not_of(' ', field.size() + 1);
      return value == std::string::npos ? "" : line.substr(value);
    }
  }
  return "";
}

/// The text of every page of a PDF (pdftotext -layout), page 1 first.
std::vector<std::string> PdfPages(const std::string& pdf) {
  const int pages = std::stoi(PdfInfo(pdf, "Pages"));
  std::vector<std::string> texts;
  for (int p = 1; p <= pages; ++p) {
    const ChildResult r = RunChild(
        {"pdftotext", "-layout", "-f", std::to_string(p), "-l", std::to_string(p), pdf, "page.txt"},
        ".", "run.txt", 60);
    EXPECT_EQ(r.exit_code, 0) << pdf << " page " << p;
    texts.push_back(ReadFile("page.txt"));
  }
  return texts;
}

std::vector<std::string> Words(const std::string& line) {
  std::stringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

bool IsNumber(const std::string& word) {
  return std::regex_match(word, std::regex("-?[0-9]+(\\.[0-9]+)?"));
}

/// The scores of a problem.txt in print order (the lines "Sub  n:").
std::vector<std::string> TextScores(const std::string& problem) {
  std::vector<std::string> scores;
  std::stringstream in(problem);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("Sub", 0) != 0) continue;
    const std::vector<std::string> words = Words(line.substr(line.find(':') + 1));
    scores.insert(scores.end(), words.begin(), words.end());
  }
  return scores;
}

/// The scores of a problem sheet's pages: the numbers of the rows of its
/// data table after the subject's number.
std::vector<std::string> SheetScores(const std::string& text) {
  std::vector<std::string> scores;
  std::stringstream in(text);
  bool data = false;
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> words = Words(line);
    if (words.size() == 1 && words[0] == "Data") data = true;
    if (words.size() == 1 && words[0] == "Questions") data = false;
    if (!data) continue;
    std::vector<std::string> numbers;
    for (const std::string& w : words) {
      if (IsNumber(w)) numbers.push_back(w);
    }
    if (numbers.size() > 1) scores.insert(scores.end(), numbers.begin() + 1, numbers.end());
  }
  return scores;
}

/// The SS and MS columns of key.txt's ANOVA table, in order.
std::vector<std::string> KeyNumbers(const std::string& key) {
  std::vector<std::string> numbers;
  std::stringstream in(key);
  bool table = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == "ANOVA Table:") {
      table = true;
      std::getline(in, line);
      continue;
    }
    const std::vector<std::string> words = Words(line);
    if (!table || words.size() < 3) continue;
    numbers.push_back(words[2]);
    if (words.size() >= 4 && IsNumber(words[3])) numbers.push_back(words[3]);
  }
  return numbers;
}

/// A row of the class list: "n. ID [NAME] CODE PAGE".
struct ListRow {
  std::string id, name, code;
  int page = 0;
};

std::vector<ListRow> ClassList(const std::string& first_page) {
  std::vector<ListRow> rows;
  std::stringstream in(first_page);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> words = Words(line);
    if (words.size() < 4 || !std::regex_match(words[0], std::regex("[0-9]+\\."))) continue;
    ListRow row;
    row.id = words[1];
    row.page = std::stoi(words.back());
    row.code = words[words.size() - 2];
    for (size_t k = 2; k + 2 < words.size(); ++k)
      row.name += (row.name.empty() ? "" : " ") + words[k];
    rows.push_back(row);
  }
  return rows;
}

/// Words of a PDF that reach past its margins (pdftotext -bbox): more than
/// `slack` points into the 2.2 cm margin on either side.
std::vector<std::string> WordsOffThePage(const std::string& pdf, double slack) {
  const ChildResult r = RunChild({"pdftotext", "-bbox", pdf, "boxes.html"}, ".", "run.txt", 60);
  EXPECT_EQ(r.exit_code, 0);
  const std::string html = ReadFile("boxes.html");
  std::vector<std::string> off;
  const std::regex page("<page width=\"([0-9.]+)\"");
  const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)<");
  double width = 0;
  constexpr double kMargin = 2.2 / 2.54 * 72;
  const std::regex tags("<page [^>]*>|<word [^>]*>[^<]*<");
  for (std::sregex_iterator it(html.begin(), html.end(), tags), end; it != end; ++it) {
    const std::string tag = it->str();
    std::smatch m;
    if (std::regex_search(tag, m, page)) {
      width = std::stod(m[1]);
    } else if (std::regex_search(tag, m, word)) {
      const double x_min = std::stod(m[1]), x_max = std::stod(m[2]);
      if (x_min < kMargin - slack || x_max > width - kMargin + slack) off.push_back(m[3]);
    }
  }
  return off;
}

// The booklets of a roster with names (plain, accented, with LaTeX's
// specials, none) and a key of two pages, printed on both sides: the list
// names every student and the page of the sheet; each sheet starts there,
// on an odd page, with the name, id and code; its pages hold its scores or
// its key's numbers in order; the pages between sheets are empty; no word
// leaves the text area, and the sources compile without an overfull line.
TEST_F(MakeBookletTest, DuplexBookletsOfARosterPrintAsTheyStand) {
  if (!HaveTex()) GTEST_SKIP() << "pdflatex, pdftotext or pdfinfo not installed";
  WriteFile("roster.csv",
            "001,Anna Berg\n002,\"M\xC3\xBCller, J\xC3\xBCrgen\"\n003\n"
            "x-4\tO'Brien & S\xC3\xB6hne_#1 {100%}\n");
  WriteFile("s", "geheim\n");
  const MakeRun run = RunMake({"--within", "1", "--between", "1", "--levels", "3,2", "--subjects",
                               "4", "--students", "roster.csv", "--secret-file", "s", "--format",
                               "text,latex,booklet", "--duplex", "--out", "c"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::string> ids = {"001", "002", "003", "x-4"};
  const std::vector<std::string> names = {"Anna Berg", "M\xC3\xBCller, J\xC3\xBCrgen", "",
                                          "O\xE2\x80\x99"
                                          "Brien & S\xC3\xB6hne_#1 {100%}"};
  for (const char* booklet : {"c/problems.pdf", "c/keys.pdf"}) {
    SCOPED_TRACE(booklet);
    const bool keys = std::string(booklet) == "c/keys.pdf";
    const std::vector<std::string> pages = PdfPages(booklet);
    const std::vector<ListRow> list = ClassList(pages[0]);
    ASSERT_EQ(list.size(), ids.size()) << pages[0];
    for (size_t k = 0; k < ids.size(); ++k) {
      SCOPED_TRACE(ids[k]);
      const std::string folder = "c/" + ids[k] + "/";
      const std::string problem = ReadFile(folder + "problem.txt");
      EXPECT_EQ(list[k].id, ids[k]);
      EXPECT_EQ(list[k].name, names[k]);
      EXPECT_NE(problem.find("Exercise: " + list[k].code), std::string::npos) << list[k].code;
      const int first = list[k].page;
      const int last = k + 1 < ids.size() ? list[k + 1].page - 1 : static_cast<int>(pages.size());
      EXPECT_EQ(first % 2, 1) << "starts on page " << first;
      ASSERT_LE(first, last);
      std::string text;
      for (int p = first; p <= last; ++p) {
        const std::string& page = pages[static_cast<size_t>(p - 1)];
        if (page.find_first_not_of(" \n\f") == std::string::npos) {
          EXPECT_TRUE(p == last && p % 2 == 0) << "an empty page " << p << " inside the sheet";
          continue;
        }
        EXPECT_NE(page.find("Student " + ids[k]), std::string::npos) << "page " << p;
        text += page;
      }
      EXPECT_NE(text.find("Student: " + ids[k]), std::string::npos);
      EXPECT_NE(text.find("Exercise: " + list[k].code), std::string::npos);
      EXPECT_EQ(text.find("Name: ") != std::string::npos, !names[k].empty());
      if (!names[k].empty()) {
        EXPECT_NE(text.find("Name: " + names[k]), std::string::npos);
      }
      if (!keys) {
        EXPECT_EQ(SheetScores(text), TextScores(problem));
        continue;
      }
      // Every number of the key's ANOVA table, in order.
      size_t at = text.find("ANOVA table");
      ASSERT_NE(at, std::string::npos);
      for (const std::string& number : KeyNumbers(ReadFile(folder + "key.txt"))) {
        at = text.find(number, at);
        ASSERT_NE(at, std::string::npos) << number;
      }
    }
    EXPECT_EQ(WordsOffThePage(booklet, 2.0), std::vector<std::string>{});
  }
  EXPECT_EQ(ReadFile("c/kestra.sty").substr(0, 1), "%");
  for (const char* doc : {"problems", "keys"}) {
    for (int run_number = 0; run_number < 2; ++run_number) {
      const ChildResult r = RunChild({"pdflatex", "-interaction=nonstopmode", "-halt-on-error",
                                      "-no-shell-escape", std::string(doc) + ".tex"},
                                     "c", "run.txt", 120);
      ASSERT_EQ(r.exit_code, 0) << doc;
    }
    const std::string log = ReadFile(std::string("c/") + doc + ".log");
    EXPECT_EQ(log.find("Overfull \\hbox"), std::string::npos) << doc;
    EXPECT_EQ(log.find("Rerun"), std::string::npos) << doc;
    EXPECT_EQ(log.find("undefined"), std::string::npos) << doc;
  }
}

// Without --duplex every sheet starts on the next page, none left empty;
// with --count there are no names, and index.csv keeps its columns.
TEST_F(MakeBookletTest, SimplexBookletsStartEverySheetOnTheNextPage) {
  if (!HaveTex()) GTEST_SKIP() << "pdflatex, pdftotext or pdfinfo not installed";
  const MakeRun run =
      RunMake({"--within", "1", "--between", "1", "--levels", "3,2", "--subjects", "4", "--count",
               "3", "--secret", "s", "--format", "booklet", "--out", "c"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile("c/index.csv").substr(0, 40), "id,seed1,seed2,seed3,files,significant\r\n");
  EXPECT_FALSE(fs::exists("c/001"));
  EXPECT_FALSE(fs::exists("c/problems.tex"));
  const std::vector<std::string> pages = PdfPages("c/keys.pdf");
  const std::vector<ListRow> list = ClassList(pages[0]);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].page, 2);
  for (size_t k = 0; k < list.size(); ++k) {
    EXPECT_EQ(list[k].name, "");
    EXPECT_NE(pages[static_cast<size_t>(list[k].page - 1)].find("Student: " + list[k].id),
              std::string::npos);
    if (k > 0) {
      EXPECT_EQ(pages[static_cast<size_t>(list[k].page - 2)].find("Student " + list[k].id),
                std::string::npos);
    }
  }
  for (const std::string& page : pages)
    EXPECT_NE(page.find_first_not_of(" \n\f"), std::string::npos) << "an empty page";
}

// Ids as the class list and the sheets set them: a long one broken into
// lines within its column, LaTeX's '_' and a "--" printed as they stand.
TEST_F(MakeBookletTest, LongAndSpecialIdsStayInTheirColumn) {
  if (!HaveTex()) GTEST_SKIP() << "pdflatex, pdftotext or pdfinfo not installed";
  const std::string long_id = "id_with_a_long_name-0123456789-0123456789-0123456789-0123456789";
  WriteFile("roster.csv", "a_b--c,Anna\n" + long_id + ",Long Id\n");
  const MakeRun run = RunMake({"--within", "1", "--students", "roster.csv", "--secret", "s",
                               "--format", "booklet", "--out", "c"});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::string> pages = PdfPages("c/problems.pdf");
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NE(pages[0].find("a_b--c"), std::string::npos) << pages[0];
  EXPECT_NE(pages[1].find("Student: a_b--c"), std::string::npos) << pages[1];
  EXPECT_NE(pages[2].find("Student: " + long_id), std::string::npos) << pages[2];
  EXPECT_EQ(WordsOffThePage("c/problems.pdf", 2.0), std::vector<std::string>{});
}

// The class set is byte for byte the same for every --jobs, the booklets
// and their sources too (the PDFs' dates fixed by SOURCE_DATE_EPOCH), and
// the booklets the same when the per-exercise PDFs are made beside them
// (their runs then load the pdf format's inflated copy of pdflatex's format).
TEST_F(MakeBookletTest, BookletsAreTheSameForEveryJobs) {
  if (!HaveTex()) GTEST_SKIP() << "pdflatex not installed";
  WriteFile("roster.csv", "a1,Anna\nb2,Bo\nc3\nd4,D\xC3\xA9sir\xC3\xA9\ne5,Eve\nf6,Fay\n");
  struct Epoch {
    Epoch() { setenv("SOURCE_DATE_EPOCH", "1788220800", 1); }
    ~Epoch() { unsetenv("SOURCE_DATE_EPOCH"); }
  } epoch;
  std::map<std::string, std::string> first;
  const struct {
    const char* jobs;
    const char* formats;
    const char* out;
  } runs[] = {{"1", "latex,booklet", "j1"},
              {"4", "latex,booklet", "j4"},
              {"4", "latex,pdf,booklet", "with-pdf"}};
  for (const auto& r : runs) {
    const MakeRun run =
        RunMake({"--within", "2", "--levels", "2,3", "--students", "roster.csv", "--secret", "s",
                 "--format", r.formats, "--jobs", r.jobs, "--out", r.out});
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* file : {"problems.pdf", "keys.pdf", "problems.tex", "keys.tex"}) {
      const std::string text = ReadFile(std::string(r.out) + "/" + file);
      EXPECT_FALSE(text.empty()) << file;
      if (first.count(file) == 0) {
        first[file] = text;
      } else {
        EXPECT_TRUE(text == first[file]) << file << " differs in " << r.out;
      }
    }
  }
  EXPECT_EQ(ReadFile("j4/index.csv"), ReadFile("j1/index.csv"));
  EXPECT_TRUE(fs::is_regular_file("with-pdf/a1/key.pdf"));
}

// A pdflatex that fails: the run fails (exit 1) and leaves neither the
// class set nor a temporary folder behind; a class set of booklets and
// names is replaced whole with --force.
TEST_F(MakeBookletTest, AFailedBookletLeavesNothingAndABookletSetIsReplacedWithForce) {
  fs::create_directories("bin");
  fs::create_directories("tmp");
  WriteFile("bin/pdflatex",
            "#!/bin/sh\nfor a; do last=$a; done\necho '! Emergency stop.' > \"${last%.tex}.log\"\n"
            "exit 1\n");
  fs::permissions("bin/pdflatex", fs::perms::owner_all);
  WriteFile("roster.csv", "a1,Anna\nb2,Bo\n");
  const std::string path = std::getenv("PATH");
  const char* tmp = std::getenv("TMPDIR");
  const std::string saved_tmp = tmp != nullptr ? tmp : "";
  setenv("PATH", (dir_.Absolute() + "/bin:" + path).c_str(), 1);
  setenv("TMPDIR", (dir_.Absolute() + "/tmp").c_str(), 1);
  const MakeRun failed = RunMake({"--within", "1", "--students", "roster.csv", "--secret", "s",
                                  "--format", "text,booklet", "--out", "c"});
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(failed.code, 1) << failed.err;
  EXPECT_NE(failed.err.find("pdflatex could not compile"), std::string::npos) << failed.err;
  EXPECT_FALSE(fs::exists("c"));
  EXPECT_TRUE(fs::is_empty("tmp"));
  if (HaveTex()) {
    for (const char* formats : {"text,booklet", "text"}) {
      const MakeRun run = RunMake({"--within", "1", "--students", "roster.csv", "--secret", "s",
                                   "--format", formats, "--force", "--out", "c"});
      EXPECT_EQ(run.code, 0) << run.err;
    }
    EXPECT_FALSE(fs::exists("c/keys.pdf"));
    EXPECT_TRUE(fs::exists("c/a1/key.txt"));
    EXPECT_TRUE(fs::is_empty("tmp"));
  }
  if (tmp != nullptr) {
    setenv("TMPDIR", saved_tmp.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

// --paper sets the page size; the options of the LaTeX documents without
// such a format, a paper that is none and a name the documents cannot set
// are refused before anything is written.
TEST_F(MakeBookletTest, PaperAndTheOptionsOfTheDocumentsAreChecked) {
  WriteFile("roster.csv", "a1,Anna\nb2,\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\n");
  const struct {
    std::vector<std::string> args;
    const char* error;
  } refused[] = {
      {{"--format", "text", "--paper", "letter"},
       "--paper sets the LaTeX documents: give --format latex, pdf or booklet"},
      {{"--format", "text", "--answer-space"},
       "--answer-space sets the LaTeX documents: give --format latex, pdf or booklet"},
      {{"--format", "latex", "--paper", "a5"}, "--paper: \"a5\" is not a paper (a4 or letter)"},
      {{"--format", "pdf", "--duplex"}, "--duplex is an option of --format booklet"},
      {{"--format", "latex", "--students", "roster.csv", "--secret", "s"},
       "the name \"\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\" of b2 holds \xD0\x98 (U+0418), which the "
       "LaTeX documents cannot set: --format latex, pdf and booklet take names in Latin letters, "
       "with or without accents"},
  };
  for (const auto& c : refused) {
    std::vector<std::string> args = {"--within", "1", "--out", "x"};
    if (std::find(c.args.begin(), c.args.end(), "--students") == c.args.end()) {
      args.insert(args.end(), {"--seed", "1,2,3"});
    }
    args.insert(args.end(), c.args.begin(), c.args.end());
    const MakeRun run = RunMake(args);
    EXPECT_EQ(run.code, 2) << c.error;
    EXPECT_EQ(run.err, std::string("kestra make: ") + c.error + "\n");
    EXPECT_FALSE(fs::exists("x"));
  }
  // Other formats take any name the roster may hold.
  EXPECT_EQ(
      RunMake({"--within", "1", "--students", "roster.csv", "--secret", "s", "--out", "t"}).code,
      0);
  if (!HaveTex()) GTEST_SKIP() << "pdflatex or pdfinfo not installed";
  for (const auto& [paper, size] : {std::pair{"a4", "595.276 x 841.89 pts (A4)"},
                                    std::pair{"letter", "612 x 792 pts (letter)"}}) {
    const std::string out = std::string("p-") + paper;
    const MakeRun run = RunMake({"--within", "1", "--between", "1", "--levels", "3,2", "--seed",
                                 "1,2,3", "--format", "pdf", "--paper", paper, "--out", out});
    ASSERT_EQ(run.code, 0) << run.err;
    for (const char* pdf : {"/problem.pdf", "/key.pdf"})
      EXPECT_EQ(PdfInfo(out + pdf, "Page size"), size) << paper << pdf;
  }
}

// --answer-space: the problem sheet ends with an empty ANOVA table on a
// page of its own: every source and every error term given, no number of
// the key; the key is as without it.
TEST_F(MakeBookletTest, AnswerSpaceIsAnEmptyAnovaTable) {
  if (!HaveTex()) GTEST_SKIP() << "pdflatex or pdftotext not installed";
  for (const char* out : {"plain", "space"}) {
    std::vector<std::string> args = {"--within", "1",          "--between", "1",      "--levels",
                                     "3,2",      "--subjects", "4",         "--seed", "1,2,3",
                                     "--format", "text,pdf",   "--out",     out};
    if (std::string(out) == "space") args.push_back("--answer-space");
    const MakeRun run = RunMake(args);
    ASSERT_EQ(run.code, 0) << run.err;
  }
  const std::vector<std::string> plain = PdfPages("plain/problem.pdf");
  const std::vector<std::string> space = PdfPages("space/problem.pdf");
  ASSERT_EQ(space.size(), plain.size() + 1);
  EXPECT_EQ(plain.back().find("Your ANOVA table"), std::string::npos);
  const std::string& table = space.back();
  ASSERT_NE(table.find("Your ANOVA table"), std::string::npos) << table;
  for (const char* row : {"A ", "B ", "AB ", "S(B)", "AS(B)", "Total"})
    EXPECT_NE(table.find(row), std::string::npos) << row;
  for (const std::string& number : KeyNumbers(ReadFile("space/key.txt"))) {
    if (number.size() > 2) {
      EXPECT_EQ(table.find(number), std::string::npos) << number;
    }
  }
  EXPECT_EQ(WordsOffThePage("space/problem.pdf", 2.0), std::vector<std::string>{});
  // The longest names of terms and error terms leave the number cells less
  // room, and the table still fits.
  const MakeRun wide =
      RunMake({"--within", "4", "--between", "4", "--levels", "2,2,2,2,2,2,2,2", "--subjects", "2",
               "--seed", "1,2,3", "--format", "pdf", "--answer-space", "--out", "wide"});
  ASSERT_EQ(wide.code, 0) << wide.err;
  EXPECT_EQ(WordsOffThePage("wide/problem.pdf", 2.0), std::vector<std::string>{});
  EXPECT_EQ(PdfPages("space/key.pdf"), PdfPages("plain/key.pdf"));
}

}  // namespace
