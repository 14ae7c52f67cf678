// A design file's [names]: what the reader takes and refuses (each error
// naming its field), and how kestra make writes the names into every format
// in that format's own terms: CSV quoting, R and SPSS variable names, LaTeX
// text, the quiz's HTML, the text key's legend; and a design without names
// written as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/design_file_reader.h"
#include "command/latex_names.h"
#include "command/make_run.h"
#include "documents/csv_data.h"
#include "documents/variable_names.h"
#include "model/factor_names.h"
#include "output/temp_files.h"
#include "test_support.h"

namespace {

// Checks the names of a design from the parsed table to the finished files. Most texts are a fixed
// four-line design with a [names] table added; they go either to the parser, for the settings or
// the error, or through a file to make, whose outputs are then searched. The converters for R,
// SPSS, LaTeX and CSV are also called directly, since each has its own rules for characters,
// reserved words and duplicates.
class DesignNamesTest : public ConsoleTest {
 protected:
  TempDir dir_;
};

// A is the within factor with 3 levels and B the between factor with 2, which fixes how many
// labels each may have.
const char kDesign[] =
    "within = 1\n"
    "between = 1\n"
    "subjects = 2\n"
    "levels = [3, 2]\n";

// ParseDesignText of kDesign and a [names] table.
bool Parse(const std::string& names, DesignSettings& settings, std::string& error) {
  return ParseDesignText(std::string(kDesign) + "[names]\n" + names, "f.toml", settings, error);
}

TEST_F(DesignNamesTest, ReadsTheNamesAsNfcTextsWithBlanksRunTogether) {
  DesignSettings settings;
  std::string error;
  // Line ends and tabs inside the scenario become blanks, while a tab inside the score is an error
  // in the next test. The accent is written as a TOML escape, so the parser, not the C++ compiler,
  // makes the character.
  ASSERT_TRUE(
      Parse("score = \"  Reaction   time \"\nunit = \"ms\"\n"
            "scenario = \"\"\"Two lines\n\tof text.\"\"\"\n"
            // "é" written as e and a combining acute accent.
            "A = { name = \"Cue\", levels = [\"valid\", \"neutral\", \"inve\\u0301\"] }\n"
            "B = { name = \"Age\" }\n",
            settings, error))
      << error;
  const DesignNames& names = settings.names;
  EXPECT_EQ(names.score, "Reaction time");
  EXPECT_EQ(names.unit, "ms");
  EXPECT_EQ(names.scenario, "Two lines of text.");
  ASSERT_EQ(names.factors.size(), 2u);
  // The e and the combining accent have become one character, U+00E9; the ASCII form of the label
  // loses the accent and keeps the e.
  EXPECT_EQ(names.factors[0].levels[2], "inv\u00e9");
  EXPECT_EQ(names.factors[0].ascii_levels[2], "inve");
  // A factor without level labels has its levels numbered.
  EXPECT_EQ(names.factors[1].levels, (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(NamesLegend(names, 2),
            (std::vector<std::string>{"A = Cue: 1 valid, 2 neutral, 3 inv\u00e9",
                                      "B = Age: 1 1, 2 2", "Score: Reaction time (ms)"}));
  // The interactive program reads the same file and ignores the names.
  EXPECT_TRUE(ParseDesignText(kDesign, "f.toml", settings, error));
  // settings still holds the names of the first parse, so a text without [names] must also clear
  // what was there before.
  EXPECT_TRUE(settings.names.Empty());
}

TEST_F(DesignNamesTest, RefusesNamesThatNoFormatCouldHoldNamingTheField) {
  struct Case {
    const char* names;
    const char* error;
  };
  const Case cases[] = {
      {"C = { name = \"X\" }\n", "f.toml:6: [names] C: the design has no factor C (its factors"},
      {"AB = \"x\"\n", "f.toml:6: [names] has no key \"AB\""},
      {"A = \"Cue\"\n", "f.toml:6: [names] A must be { name = \"...\", levels = [...] }"},
      {"A = { levels = [\"a\", \"b\", \"c\"] }\n", "f.toml:6: [names] A needs a name"},
      {"A = { name = \"Cue\", level = [] }\n", "f.toml:6: [names] A.level is not a key"},
      {"A = { name = \"Cue\", levels = [\"a\", \"b\"] }\n",
       "f.toml:6: [names] A.levels has 2 labels for the 3 levels of factor A"},
      {"A = { name = \"Cue\", levels = [\"a\", \"b\", \"A\"] }\n",
       "f.toml:6: [names] A.levels: levels 1 and 3 have the same label \"A\""},
      {"A = { name = \"Cue\", levels = [\"a\", \"\", \"c\"] }\n",
       "f.toml:6: [names] A.levels[2] is empty"},
      {"A = { name = 3 }\n", "f.toml:6: [names] A.name must be a text in quotes"},
      {"score = \"a\\tb\"\n", "f.toml:6: [names] score holds the character U+0009"},
      {"score = \"a\\u200Bb\"\n", "f.toml:6: [names] score holds the character U+200B"},
      {"unit = \"123456789012345678901\"\n",
       "f.toml:6: [names] unit is longer than 20 characters (it has 21)"},
      {"score = \"12345678901234567890123456789012345678901\"\n",
       "f.toml:6: [names] score is longer than 40 characters (it has 41)"},
      {"A = { name = \"subject\" }\n",
       "f.toml:5: [names]: factor A and the subject column would both be the column \"subject\""},
      {"A = { name = \"Cue\" }\nB = { name = \"Cue\" }\n",
       "f.toml:5: [names]: factor B and factor A would both be the column \"Cue\""},
      {"score = \"Age\"\nB = { name = \"Age\" }\n",
       "f.toml:5: [names]: factor B and the score would both be the column \"Age\""},
      // A within cell's labels, joined by "_", like a between factor's name.
      {"A = { name = \"Cue\", levels = [\"x\", \"y\", \"z\"] }\nB = { name = \"y\" }\n",
       "f.toml:5: [names]: the cell A2 and factor B would both be the column \"y\""},
  };
  for (const Case& c : cases) {
    DesignSettings settings;
    std::string error;
    EXPECT_FALSE(Parse(c.names, settings, error)) << c.names;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.names << "\n  gave: " << error;
  }
}

TEST_F(DesignNamesTest, VariableNamesAreValidAndDistinctInRAndSpss) {
  // A character that R does not allow becomes a dot, a reserved word gets a dot at its end, and a
  // leading digit or an empty name gets an X. Duplicates are judged after this change: "a b" turns
  // into "a.b", which is taken, and so becomes "a.b.2".
  EXPECT_EQ(RVariableNames({"subject", "Reaction time", "if", "2nd try", "Gro e", "a.b", "a b", "",
                            "subject"}),
            (std::vector<std::string>{"subject", "Reaction.time", "if.", "X2nd.try", "Gro.e", "a.b",
                                      "a.b.2", "X", "subject.2"}));
  const std::string long_name(70, 'x');
  // SPSS names ignore case, so "SUBJECT" repeats "subject" and gets a number. Names end at 64
  // characters, and the number has to fit within them: the second long name is cut to 62
  // characters before "_2" is added.
  const std::vector<std::string> spss =
      SpssVariableNames({"subject", "Reaction time", "to", "_x", "SUBJECT", long_name, long_name});
  EXPECT_EQ(spss, (std::vector<std::string>{"subject", "Reaction_time", "Vto", "x", "SUBJECT_2",
                                            std::string(64, 'x'), std::string(62, 'x') + "_2"}));
}

TEST_F(DesignNamesTest, LatexTextEscapesSpecialsAndSetsAccentsOrRefuses) {
  char32_t c = 0;
  // The empty braces end a command so that it does not swallow the blank or letter after it, and
  // they keep two hyphens from joining into a dash. Square brackets are wrapped so that they
  // cannot be read as an optional argument.
  EXPECT_EQ(
      LatexText("50% & $5_{x}^~\\ #1 <a> [b] \"q\" |--", &c),
      "50\\% \\& \\$5\\_\\{x\\}\\textasciicircum{}\\textasciitilde{}\\textbackslash{} \\#1 "
      "\\textless{}a\\textgreater{} {[}b{]} \\textquotedbl{}q\\textquotedbl{} \\textbar{}-{}-{}");
  EXPECT_EQ(LatexText("caf\u00e9 \u00b5s 20\u00b0", &c), "caf\\'{e} \\textmu{}s 20\\textdegree{}");
  // A star at the start is wrapped because LaTeX would take it as part of a preceding command, as
  // in the starred form of a line break.
  EXPECT_EQ(LatexText("*old", &c), "{*}old");
  // A character that cannot be set gives an empty result, and c then tells which one it was, so
  // that the caller can name it.
  EXPECT_EQ(LatexText("\u4e2d", &c), "");
  EXPECT_EQ(c, U'\u4e2d');
  DesignNames names;
  names.factors.push_back({"Cue", {"a", "\u4e2d"}, "Cue", {"a", " "}});
  std::string error;
  // One label that cannot be set empties the whole result, and the error names the field, with
  // levels counted from 1.
  EXPECT_TRUE(LatexNames(names, error).Empty());
  EXPECT_EQ(error.rfind("[names] A.levels[2] holds", 0), 0u) << error;
}

TEST_F(DesignNamesTest, CsvFieldsAreQuotedOnlyWhereTheyNeedIt) {
  EXPECT_EQ(CsvText("Cue"), "Cue");
  EXPECT_EQ(CsvText("a,b"), "\"a,b\"");
  // Quotes inside a field are doubled and the field is then put in quotes, as CSV readers expect.
  EXPECT_EQ(CsvText("say \"x\""), "\"say \"\"x\"\"\"");
}

TEST_F(DesignNamesTest, MakeRefusesLatexForNamesItCannotSetBeforeWritingAnything) {
  WriteFile("cjk.toml", std::string(kDesign) +
                            "[names]\nA = { name = \"\u4e2d\u6587\", levels = [\"a\", \"b\", "
                            "\"c\"] }\n");
  const MakeRun latex =
      RunMake({"--design", "cjk.toml", "--seed", "1,2,3", "--format", "latex", "--out", "t"});
  EXPECT_EQ(latex.code, 2);
  EXPECT_NE(latex.err.find("cjk.toml: [names] A.name holds"), std::string::npos) << latex.err;
  // The names must be checked before the output folder is made, so a refused run leaves nothing
  // behind.
  EXPECT_FALSE(std::filesystem::exists("t"));
  // The other formats take any letters.
  const MakeRun csv =
      RunMake({"--design", "cjk.toml", "--seed", "1,2,3", "--format", "csv-long", "--out", "c"});
  ASSERT_EQ(csv.code, 0) << csv.err;
  // B has no name here and keeps its letter as the column and B1 as its level, while A, which has
  // one, shows its own labels.
  EXPECT_EQ(ReadFile("c/data-long.csv").rfind("subject,B,\u4e2d\u6587,score\r\n1,B1,a,", 0), 0u);
}

TEST_F(DesignNamesTest, NamesReachEveryTextFileOfMake) {
  // The names are chosen to strain the formats: a comma in a label for CSV, & and < for HTML and
  // LaTeX, and a scenario that looks like a cloze question.
  WriteFile("cue.toml",
            std::string(kDesign) +
                "[names]\nscore = \"RT\"\nunit = \"ms\"\n"
                "scenario = \"People & <cues>. {1:NUMERICAL:=3}\"\n"
                "A = { name = \"Cue\", levels = [\"valid\", \"neutral\", \"in, valid\"] }\n"
                "B = { name = \"Age\", levels = [\"young\", \"old\"] }\n");
  const MakeRun run = RunMake({"--design", "cue.toml", "--seed", "1,2,3", "--format",
                               "text,csv-long,csv-wide,anova-csv,moodle,latex,r", "--out", "o"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile("o/data-long.csv").rfind("subject,Age,Cue,RT\r\n1,young,valid,", 0), 0u);
  // In the wide file the levels of Cue are the column heads, so the label with the comma must be
  // quoted there to remain one column.
  EXPECT_EQ(
      ReadFile("o/data-wide.csv").rfind("subject,Age,valid,neutral,\"in, valid\"\r\n1,young,", 0),
      0u);
  const std::string anova = ReadFile("o/anova.csv");
  // The 2 after the name is the degrees of freedom: 3 - 1 for A, and (3 - 1) x (2 - 1) for AB. An
  // interaction joins its factors' names, while S(B) has no name and repeats its symbol.
  EXPECT_NE(anova.find("\r\nA,Cue,2,"), std::string::npos);
  EXPECT_NE(anova.find("\r\nAB,Cue x Age,2,"), std::string::npos);
  EXPECT_NE(anova.find("\r\nS(B),S(B),"), std::string::npos);
  const std::string problem = ReadFile("o/problem.txt");
  EXPECT_NE(
      problem.find(
          "\r\n\r\nPeople & <cues>. {1:NUMERICAL:=3}\r\n\r\nDesign: Within-subjects factor Cue (A: "
          "valid, neutral, in, valid);\r\nbetween-subjects factor Age (B: young, "
          "old);"),
      std::string::npos)
      << problem;
  EXPECT_EQ(ReadFile("o/key.txt")
                .rfind("A = Cue: 1 valid, 2 neutral, 3 in, valid\r\nB = Age: 1 "
                       "young, 2 old\r\nScore: RT (ms)\r\n\r\n******",
                       0),
            0u);
  const std::string quiz = ReadFile("o/quiz.xml");
  // No name reads as a cloze blank.
  EXPECT_NE(quiz.find("<p>People &amp; &lt;cues&gt;. &#123;1:NUMERICAL:=3&#125;</p>"),
            std::string::npos);
  EXPECT_NE(quiz.find("<th>in, valid</th>"), std::string::npos);
  EXPECT_NE(quiz.find("AB (Cue x Age)"), std::string::npos);
  const std::string key = ReadFile("o/key.tex");
  EXPECT_NE(key.find("People \\& \\textless{}cues\\textgreater{}. \\{1:NUMERICAL:=3\\}"),
            std::string::npos);
  EXPECT_NE(key.find("A & Cue & 1~valid, 2~neutral, 3~in, valid & within subjects"),
            std::string::npos);
  // Cue varies within subjects and therefore stands in the Error term; Age varies between them and
  // does not.
  EXPECT_NE(ReadFile("o/anova.R").find("fit <- aov(RT ~ Cue * Age + Error(subject/Cue), data = d)"),
            std::string::npos);
}

TEST_F(DesignNamesTest, ATeacherDataSetKeepsItsLettersWithALegend) {
  // With 2 subjects in each group, S(B) takes 2 x 1 = 2 values and AS(B) 2 x 2 = 4. All are
  // written out, so the run below needs no seeds.
  WriteFile("data.toml", std::string(kDesign) +
                             "[names]\nA = { name = \"Cue\", levels = [\"v\", \"n\", \"i\"] }\n"
                             "[estimates]\nu = [60]\nA = [4, -1]\nB = [2]\nAB = [1, 0]\n"
                             "\"S(B)\" = [3, -1]\n\"AS(B)\" = [1, 0, 0, -1]\n");
  const MakeRun run = RunMake({"--design", "data.toml", "--format", "text", "--out", "d"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadFile("d/data.txt").rfind("A = Cue: 1 v, 2 n, 3 i\r\n\r\n", 0), 0u);
  // The table keeps A1, A2 and A3 as its heads, and the legend above it is what links them to the
  // labels.
  EXPECT_NE(ReadFile("d/data.txt").find("A1  A2  A3"), std::string::npos);
  EXPECT_EQ(ReadFile("d/key.txt").rfind("A = Cue: 1 v, 2 n, 3 i\r\n\r\n****", 0), 0u);
}

}  // namespace
