// The Moodle quiz: every blank of a question read back with a parser of the
// cloze syntax and checked against the ANOVA table that Kestra prints for
// the same data set; tolerances; the embedded files; XML escaping.
#include "documents/moodle_quiz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/compute_data.h"
#include "data/student_params.h"
#include "documents/base64_decode.h"
#include "documents/xml_text.h"
#include "model/model_state.h"
#include "reports/anova_table.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/random.h"

namespace {

struct ClozeBlank {
  double weight, value, tolerance;
};

// Moodle's NUMERICAL sub-question: {weight:NUMERICAL:=value:tolerance}.
std::vector<ClozeBlank> ParseBlanks(const std::string& text) {
  static const std::regex blank(R"(\{([0-9]+):NUMERICAL:=([-0-9.]+):([0-9.]+)\})");
  std::vector<ClozeBlank> blanks;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), blank);
       it != std::sregex_iterator(); ++it) {
    blanks.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
  }
  return blanks;
}

// The printed key: the numbers of each row of the plain corrected ANOVA
// table, split into words.
std::vector<std::vector<std::string>> KeyTable() {
  StringDest text;
  WriteAnovaPlain(TheExercise(), text, false);
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text.Text());
  std::string line;
  std::getline(lines, line);  // title
  std::getline(lines, line);  // heads
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> row;
    for (std::string w; words >> w;) row.push_back(w);
    rows.push_back(row);
  }
  return rows;
}

class MoodleQuizTest : public ConsoleTest {
 protected:
  // A Student data set of the design from fixed seeds.
  void StudentDataSet(int16_t W, int16_t B, int16_t S, const std::vector<int16_t>& levels) {
    BuildReportDesign(W, B, S, levels);
    SetRandomSeeds(Seeds, 11, 22, 33);
    ChooseRandomEstimates(Model, Seeds);
    ASSERT_TRUE(ComputeData(Model, ::Run));
  }

  std::string Question(const QuizOptions& options = {}) {
    StringDest quiz;
    WriteQuizStart(quiz, DefaultQuizCategory(TheExercise()));
    WriteQuizQuestion(TheExercise(), quiz, "Exercise 007", "subject,score\r\n1,50\r\n",
                      "wide]]>data", options);
    WriteQuizEnd(quiz);
    return quiz.Text();
  }

  // Checks every blank against the corrected key, row by row: df exact, SS
  // and MS within half a unit of the printed decimal, F within 0.01.
  void ExpectBlanksMatchKey(const std::string& quiz) {
    ::Run.Corrected = true;
    const auto key = KeyTable();
    const auto blanks = ParseBlanks(quiz.substr(0, quiz.find("<generalfeedback")));
    const double half = 0.5 * std::pow(10.0, -(2 * Out.DecimalPlaces + 1));
    size_t b = 0;
    for (const auto& row : key) {
      const bool total = row[0] == "TOTAL";
      const int t = total ? 0 : [&] {
        for (int k = 1; k <= Model.NumTerms; ++k)
          if (Model.TermName[static_cast<size_t>(k)] == row[0]) return k;
        return -1;
      }();
      ASSERT_LT(b + 1, blanks.size());
      EXPECT_EQ(blanks[b].value, std::stod(row[1])) << row[0] << " df";
      EXPECT_EQ(blanks[b].tolerance, 0.0);
      EXPECT_LE(std::fabs(blanks[b + 1].value - std::stod(row[2])), half) << row[0] << " SS";
      EXPECT_DOUBLE_EQ(blanks[b + 1].tolerance, half);
      b += 2;
      if (total || Model.TermDf[t] == 0) continue;
      EXPECT_LE(std::fabs(blanks[b].value - std::stod(row[3])), half) << row[0] << " MS";
      EXPECT_DOUBLE_EQ(blanks[b].tolerance, half);
      ++b;
      if (t <= Model.NumFixedTerms) {
        EXPECT_LE(std::fabs(blanks[b].value - std::stod(row[4])), 0.005) << row[0] << " F";
        EXPECT_DOUBLE_EQ(blanks[b].tolerance, 0.01);
        ++b;
      }
    }
    EXPECT_EQ(b, blanks.size());
    for (const auto& blank : blanks) EXPECT_EQ(blank.weight, 1.0);
  }
};

TEST_F(MoodleQuizTest, BlanksOfAMixedDesignMatchTheKey) {
  StudentDataSet(1, 1, 3, {3, 2});
  const std::string quiz = Question();
  ExpectBlanksMatchKey(quiz);
  EXPECT_NE(quiz.find("<text>$course$/Kestra/A3 x B2 (A within, B between), S = 3</text>"),
            std::string::npos);
  EXPECT_NE(quiz.find("<name><text>Exercise 007</text></name>"), std::string::npos);
  EXPECT_EQ(quiz.find("{1:NUMERICAL:=:"), std::string::npos) << "no empty answers";
}

TEST_F(MoodleQuizTest, BlanksOfADesignWithoutWithinFactorsMatchTheKey) {
  StudentDataSet(0, 2, 4, {2, 3});
  ExpectBlanksMatchKey(Question());
}

TEST_F(MoodleQuizTest, BlanksWithDecimalPlacesMatchTheKey) {
  StudentDataSet(2, 0, 2, {2, 2});
  Out.DecimalPlaces = 1;
  Out.ValueDivisor = 10.0;
  Out.SSDivisor = 100.0;
  ExpectBlanksMatchKey(Question());
}

TEST_F(MoodleQuizTest, OneSubjectPerGroupLeavesUndefinedCellsWithoutBlanks) {
  StudentDataSet(1, 1, 1, {2, 2});
  const std::string quiz = Question();
  // S(B) and AS(B) have no df: their MS and the F of every fixed term are
  // not defined.
  const std::string text = quiz.substr(0, quiz.find("<generalfeedback"));
  // df and SS of A, B, AB, S(B), AS(B) and Total, and the MS of A, B, AB.
  EXPECT_EQ(ParseBlanks(text).size(), 2u * 6u + 3u);
  EXPECT_NE(text.find("not defined"), std::string::npos);
}

TEST_F(MoodleQuizTest, ToleranceOptionSetsTheFAndMSBlanks) {
  StudentDataSet(1, 0, 4, {3});
  QuizOptions options;
  options.tolerance = ParseTolerance("2%");
  ASSERT_TRUE(options.tolerance);
  const auto blanks = ParseBlanks(Question(options));
  // Rows A (df, SS, MS, F), S (df, SS, MS), AS (df, SS, MS), Total (df, SS).
  ASSERT_EQ(blanks.size(), 12u);
  EXPECT_NEAR(blanks[2].tolerance, blanks[2].value * 0.02, 1e-3);
  EXPECT_NEAR(blanks[3].tolerance, blanks[3].value * 0.02, 1e-3);
  EXPECT_DOUBLE_EQ(blanks[1].tolerance, 0.05);  // SS keeps half a unit

  options.tolerance = ParseTolerance("0.25");
  EXPECT_DOUBLE_EQ(ParseBlanks(Question(options))[3].tolerance, 0.25);
}

TEST_F(MoodleQuizTest, ParsesTolerances) {
  struct Case {
    const char* text;
    bool ok;
    double amount;
    bool relative;
  };
  const Case cases[] = {{"0.01", true, 0.01, false}, {"5%", true, 5, true},
                        {"2", true, 2, false},       {"-1", false, 0, false},
                        {"%", false, 0, false},      {"1e3", false, 0, false},
                        {"", false, 0, false},       {"0.1.2", false, 0, false}};
  for (const Case& c : cases) {
    const auto t = ParseTolerance(c.text);
    EXPECT_EQ(t.has_value(), c.ok) << c.text;
    if (t) {
      EXPECT_DOUBLE_EQ(t->amount, c.amount);
      EXPECT_EQ(t->relative, c.relative);
    }
  }
}

TEST_F(MoodleQuizTest, EmbedsTheDataFilesAndLinksThem) {
  StudentDataSet(1, 1, 2, {2, 2});
  const std::string quiz = Question();
  const std::regex file(R"re(<file name="([^"]+)" path="/" encoding="base64">([^<]*)</file>)re");
  std::vector<std::pair<std::string, std::string>> files;
  for (auto it = std::sregex_iterator(quiz.begin(), quiz.end(), file); it != std::sregex_iterator();
       ++it) {
    files.emplace_back((*it)[1], Base64Decode((*it)[2]));
  }
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].first, "data-long.csv");
  EXPECT_EQ(files[0].second, "subject,score\r\n1,50\r\n");
  EXPECT_EQ(files[1].second, "wide]]>data");
  EXPECT_NE(quiz.find("@@PLUGINFILE@@/data-long.csv"), std::string::npos);
  EXPECT_NE(quiz.find("@@PLUGINFILE@@/data-wide.csv"), std::string::npos);
}

TEST_F(MoodleQuizTest, TheFeedbackHoldsTheKey) {
  StudentDataSet(1, 1, 3, {3, 2});
  ::Run.ShowModel = false;
  const std::string quiz = Question();
  const std::string feedback = quiz.substr(quiz.find("<generalfeedback"));
  EXPECT_NE(feedback.find("<h3>Cell means</h3>"), std::string::npos);
  EXPECT_NE(feedback.find("<h3>ANOVA table</h3>"), std::string::npos);
  EXPECT_NE(feedback.find("<h3>Estimation equations</h3>"), std::string::npos);
  EXPECT_EQ(feedback.find("<h3>Model</h3>"), std::string::npos);
  // The grand mean's cell mean is Estimates[1].
  EXPECT_NE(feedback.find("<tr><td>u</td><td>" + std::to_string(Model.Estimates[1]) + "</td></tr>"),
            std::string::npos);
}

TEST_F(MoodleQuizTest, TheFeedbackIsPlainWhateverTheOutputFormat) {
  StudentDataSet(1, 1, 2, {2, 3});
  ::Run.ShowModel = ::Run.ShowEstEq = ::Run.ShowDecomp = true;
  const std::string plain = Question();
  EXPECT_NE(plain.find("<pre>\nModel:\n"), std::string::npos);
  EXPECT_NE(plain.find("<pre>\nDecomposition Matrix:\n"), std::string::npos);
  Out.OutputFormat = OutputFormats::LaTex;
  EXPECT_EQ(Question(), plain);
  EXPECT_EQ(Out.OutputFormat, OutputFormats::LaTex);
}

TEST(XmlTextTest, EscapesAndEncodes) {
  EXPECT_EQ(XmlEscape("a<b & \"c\">"), "a&lt;b &amp; &quot;c&quot;&gt;");
  EXPECT_EQ(CData("x]]>y"), "<![CDATA[x]]]]><![CDATA[>y]]>");
  EXPECT_EQ(CData("plain"), "<![CDATA[plain]]>");
  // RFC 4648 test vectors.
  const char* vectors[][2] = {{"", ""},
                              {"f", "Zg=="},
                              {"fo", "Zm8="},
                              {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="},
                              {"fooba", "Zm9vYmE="},
                              {"foobar", "Zm9vYmFy"}};
  for (const auto& v : vectors) EXPECT_EQ(Base64(v[0]), v[1]) << v[0];
  EXPECT_EQ(Base64(std::string("\xff\x00\x80", 3)), "/wCA");
}

}  // namespace

// The streaming forms give the bytes of the whole forms, however the text is
// cut into writes (a "]]>" or a base64 group across two writes).
TEST(XmlTextTest, StreamsEqualTheWholeForms) {
  const std::vector<std::vector<std::string>> cases = {
      {"x]]>y"},        {"x]", "]>y"},
      {"x]]", ">y"},    {"]]]", "]>", "]]>"},
      {"", "abc", "d"}, {"ab", "c", "de", "f]", "]", ">"},
      {"]]"},           {"plain text"}};
  for (const auto& pieces : cases) {
    std::string whole;
    for (const std::string& piece : pieces) whole += piece;
    StringDest cdata, base64;
    {
      CDataDest section(cdata);
      Base64Dest bytes(base64, "\r\n");
      for (const std::string& piece : pieces) {
        section.Write(piece);
        bytes.Write(piece);
      }
      section.LineEnd();
      bytes.LineEnd();
      section.Close();
      bytes.Close();
    }
    EXPECT_EQ(cdata.Text(), CData(whole + "\n")) << whole;
    EXPECT_EQ(base64.Text(), Base64(whole + "\r\n")) << whole;
  }
}
