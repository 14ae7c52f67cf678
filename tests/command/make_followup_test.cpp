// `kestra make` and the follow-up tests: --format followup-csv writes
// followup.csv beside every exercise's other files, the CSV of that
// exercise's data; --options FOLLOWUP+ adds the report to key.txt after the
// effect sizes, a section to key.tex, and to the Moodle question the pairs
// of one main effect and the report in its feedback; without the word
// every file stays as it was.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "command/make_run.h"
#include "command/student_exercise.h"
#include "data/compute_data.h"
#include "data/student_params.h"
#include "data/usage_record.h"
#include "documents/followup_csv.h"
#include "output/temp_files.h"
#include "platform/child_process.h"
#include "platform/text_dest.h"
#include "reports/effect_size_report.h"
#include "reports/exercise.h"
#include "reports/followup_report.h"
#include "reports/report_fixture.h"
#include "test_support.h"
#include "units/text_columns.h"

namespace {

class MakeFollowupTest : public ConsoleTest {
 protected:
  TempDir dir_;
};

const std::vector<std::string> kDesign = {"--within", "2",     "--between",  "1",
                                          "--levels", "3,3,2", "--subjects", "4"};

// The Student exercise of kDesign that `kestra make` makes from these seeds,
// in the interactive exercise (make keeps its own exercises to itself).
void StudentExercise(const std::array<int, 3>& seeds, bool effects, bool followup) {
  ResetProgramState();
  ::Run.RecordOn = false;
  ::Run.Effects = effects;
  ::Run.Followup = followup;
  ASSERT_TRUE(MakeStudentExercise(2, 1, 4, {3, 3, 2}, seeds));
}

std::vector<std::string> With(std::vector<std::string> more) {
  std::vector<std::string> args = kDesign;
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST_F(MakeFollowupTest, FollowupCsvIsTheCsvOfTheExercise) {
  const MakeRun run =
      RunMake(With({"--seed", "4,5,6", "--format", "followup-csv,csv-long", "--out", "set"}));
  ASSERT_EQ(run.code, 0) << run.err;
  StudentExercise({4, 5, 6}, false, false);
  StringDest csv("\r\n");
  WriteFollowupCsv(TheExercise(), csv);
  EXPECT_EQ(ReadFile("set/followup.csv"), csv.Text());
  EXPECT_EQ(csv.Text().rfind("family,term,by,contrast,estimate,se,df1,df2,statistic,p,p_tukey,"
                             "p_holm,p_bonferroni\r\n",
                             0),
            0u);
  // Pairs: A 3, B 3, C 1; simple effects: of A at B (3 x (1 + 3)) and at C
  // (2 x 4), of B at A (3 x 4) and at C (2 x 4), of C at A and at B (3 x 2
  // each); and the header.
  EXPECT_EQ(Count(csv.Text(), "\n"), 7u + 12 + 8 + 12 + 8 + 6 + 6 + 1);
  EXPECT_NE(csv.Text().find("\r\nsimple,C,B2,,,,1,"), std::string::npos);
  EXPECT_NE(csv.Text().find("\r\nsimple-pairwise,A,C2,A1 - A3,"), std::string::npos);
}

TEST_F(MakeFollowupTest, FollowupWordAddsTheReportToEveryKey) {
  ASSERT_EQ(
      RunMake(With({"--seed", "4,5,6", "--format", "text,latex,moodle", "--out", "plain"})).code,
      0);
  ResetProgramState();
  const MakeRun run = RunMake(With({"--seed", "4,5,6", "--options", "EFFECTS+ followup+",
                                    "--format", "text,latex,moodle", "--out", "fu"}));
  ASSERT_EQ(run.code, 0) << run.err;
  StudentExercise({4, 5, 6}, true, true);
  StringDest effects("\r\n");
  WriteEffectSizesPlain(TheExercise(), effects, false);
  StringDest followup("\r\n");
  WriteFollowupPlain(TheExercise(), followup, false);
  EXPECT_EQ(ReadFile("fu/key.txt"),
            ReadFile("plain/key.txt") + "\r\n\r\n" + effects.Text() + "\r\n\r\n" + followup.Text());
  EXPECT_EQ(ReadFile("fu/problem.txt"), ReadFile("plain/problem.txt"));

  const std::string tex = ReadFile("fu/key.tex");
  const size_t anova = tex.find("\\section*{ANOVA table}");
  const size_t section = tex.find("\\section*{Follow-up tests}");
  ASSERT_NE(section, std::string::npos);
  EXPECT_LT(anova, section);
  EXPECT_EQ(ReadFile("plain/key.tex").find("Follow-up"), std::string::npos);
  EXPECT_EQ(ReadFile("fu/problem.tex"), ReadFile("plain/problem.tex"));

  // The quiz: three pairs of A (its first factor of three levels), each a
  // difference and a Tukey choice, and the report in the feedback.
  const std::string quiz = ReadFile("fu/quiz.xml");
  EXPECT_NE(quiz.find("Compare the marginal means of A pair by pair"), std::string::npos);
  EXPECT_EQ(Count(quiz, "MULTICHOICE:"), 3u);
  EXPECT_NE(quiz.find("<h3>Follow-up tests</h3>\n<pre>\nFOLLOW-UP TESTS:"), std::string::npos);
  EXPECT_EQ(ReadFile("plain/quiz.xml").find("Follow-up"), std::string::npos);
}

// The columns of every row of the plain report's tables of pairs line up
// with their head when the names hold accented letters (counted as one
// column each, not by their bytes): a contrast of up to 11 columns stands in
// its row ("kühl - heiß", 13 bytes), a short one is padded to the head's
// columns ("ä - ö"); names/hard.toml mixes specials, accents and long labels.
TEST_F(MakeFollowupTest, PlainColumnsLineUpWithAccentedNames) {
  const std::string accents =
      "within = 2\nbetween = 1\nsubjects = 2\nlevels = [3, 2, 2]\n[names]\n"
      "A = { name = \"Temperatur\", levels = [\"k\u00fchl\", \"warm\", \"hei\u00df\"] }\n"
      "B = { name = \"\u00c4hnlichkeit\", levels = [\"\u00e4\", \"\u00f6\"] }\n"
      "C = { name = \"Zeit\", levels = [\"fr\u00fch\", \"sp\u00e4t\"] }\n";
  const struct {
    const char* name;
    std::string design;
    bool all_inline;  // every contrast fits its row
  } cases[] = {
      {"accents", accents, true},
      {"hard", ReadFile(KESTRA_TESTS_DIR "/documents/names/hard.toml"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("d.toml", "options = \"FOLLOWUP+\"\n" + c.design);
    const MakeRun run =
        RunMake({"--design", "d.toml", "--seed", "1,2,3", "--format", "text", "--out", c.name});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string key = ReadFile(std::string(c.name) + "/key.txt");
    const size_t report = key.find("FOLLOW-UP TESTS:");
    ASSERT_NE(report, std::string::npos);
    std::stringstream in(key.substr(report));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
      lines.push_back(line.substr(0, line.find('\r')));
    int heads = 0, rows = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].rfind("Contrast  ", 0) != 0) continue;
      ++heads;
      const int columns = TextColumns(lines[i]);
      for (size_t j = i + 1; j < lines.size() && !lines[j].empty() && lines[j].rfind("At ", 0) != 0;
           ++j) {
        // A contrast on a line of its own has its numbers on the next.
        if (TextColumns(lines[j]) != columns && j + 1 < lines.size() &&
            lines[j + 1].rfind("        ", 0) == 0) {
          EXPECT_FALSE(c.all_inline) << lines[j];
          ++j;
        }
        EXPECT_EQ(TextColumns(lines[j]), columns) << lines[i] << "\n" << lines[j];
        ++rows;
      }
    }
    EXPECT_GT(heads, 0);
    EXPECT_GE(rows, heads);
  }
  const std::string key = ReadFile("accents/key.txt");
  EXPECT_NE(key.find("\r\nk\u00fchl - hei\u00df    32.000    6.285"), std::string::npos);
  EXPECT_NE(key.find("\r\n\u00e4 - \u00f6       28.000   10.000"), std::string::npos);
}

// The quiz with the follow-up tests of a design whose labels hold a cloze
// blank ("]]> {1:NUMERICAL:=3}"): the follow-up choices and the report in
// the feedback show the labels as text, so the question has exactly the
// blanks of the same exercise without names.
TEST_F(MakeFollowupTest, NamesInTheQuizsFollowupTestsMakeNoBlanks) {
  const std::string hard = ReadFile(KESTRA_TESTS_DIR "/documents/names/hard.toml");
  const size_t names = hard.find("[names]");
  ASSERT_NE(names, std::string::npos);
  WriteFile("named.toml", "options = \"FOLLOWUP+\"\n" + hard);
  WriteFile("plain.toml", "options = \"FOLLOWUP+\"\n" + hard.substr(0, names));
  for (const char* design : {"named", "plain"}) {
    ResetProgramState();
    const MakeRun run = RunMake({"--design", std::string(design) + ".toml", "--seed", "1,2,3",
                                 "--format", "moodle", "--out", design});
    ASSERT_EQ(run.code, 0) << design << run.err;
  }
  const std::string named = ReadFile("named/quiz.xml"), plain = ReadFile("plain/quiz.xml");
  ASSERT_NE(plain.find("FOLLOW-UP TESTS"), std::string::npos);
  for (const char* blank : {"{1:NUMERICAL", "{1:MULTICHOICE", "{1:SHORTANSWER"})
    EXPECT_EQ(Count(named, blank), Count(plain, blank)) << blank;
  EXPECT_GT(Count(plain, "{1:NUMERICAL"), 0u);
  // The label is in the follow-up report of the feedback, its braces as
  // character references.
  const size_t report = named.find("FOLLOW-UP TESTS");
  ASSERT_NE(report, std::string::npos);
  EXPECT_NE(named.find("&#123;1:NUMERICAL:=3&#125;", report), std::string::npos);
}

// key.tex of a design with long level names sets the contrasts of its tables
// of pairs in a paragraph column that the width estimates size to the page:
// pdflatex finds no overfull box. Names with characters that LaTeX reads
// otherwise (a star or '<' at the start of a row, '|', "--", in the OT1
// font of a design without accents) are set as they are written.
TEST_F(MakeFollowupTest, LatexTablesOfNamesFitThePageAndKeepTheirLetters) {
  if (!ProgramInPath("pdflatex") || !ProgramInPath("pdftotext"))
    GTEST_SKIP() << "pdflatex or pdftotext not installed";
  const struct {
    const char* name;
    const char* names;
    const char* shown;  // in the PDF's text
  } cases[] = {
      {"long",
       "A = { name = \"Presentation\", levels = [\"congruent with the cue\", "
       "\"incongruent with the cue\", \"neutral baseline\"] }\n"
       "B = { name = \"Age group\", levels = [\"younger adults\", \"older adults\"] }\n",
       "neutral baseline"},
      {"specials", "A = { name = \"Cue\", levels = [\"a\", \"*b\", \"<c>|d--e\"] }\n",
       "*b - <c>|d--e"},
      // Factor names of the longest kind: the key's table of factors breaks
      // them in a column of their own width.
      {"long factors",
       "A = { name = \"Presentation of the cue to the subjects\", levels = [\"x\", \"y\", "
       "\"z\"] }\nB = { name = \"Age group of the participants in it\", levels = [\"u\", "
       "\"v\"] }\n",
       "At z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("d.toml", std::string("options = \"FOLLOWUP+\"\nwithin = 1\nbetween = 1\n") +
                            "subjects = 3\nlevels = [3, 2]\n[names]\n" + c.names);
    const MakeRun run =
        RunMake({"--design", "d.toml", "--seed", "1,2,3", "--format", "latex", "--out", c.name});
    ASSERT_EQ(run.code, 0) << run.err;
    const std::string tex = ReadFile(std::string(c.name) + "/key.tex");
    if (std::string(c.name) == "long") {
      EXPECT_NE(tex.find("\\begin{tabular}{>{\\raggedright\\arraybackslash\\hspace{0pt}}p{"),
                std::string::npos);
    }
    const ChildResult r = RunChild(
        {"pdflatex", "-interaction=nonstopmode", "-halt-on-error", "-no-shell-escape", "key.tex"},
        c.name, "run.txt", 120);
    const std::string log = ReadFile(std::string(c.name) + "/key.log");
    ASSERT_EQ(r.exit_code, 0) << log;
    EXPECT_EQ(log.find("Overfull \\hbox"), std::string::npos) << log;
    ASSERT_EQ(RunChild({"pdftotext", "key.pdf", "key.txt"}, c.name, "run.txt", 60).exit_code, 0);
    const std::string text = ReadFile(std::string(c.name) + "/key.txt");
    EXPECT_NE(text.find(c.shown, text.find("Follow-up tests")), std::string::npos) << text;
  }
}

}  // namespace
