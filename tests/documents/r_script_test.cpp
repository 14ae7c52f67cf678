// The R script: the model aov fits for each shape of design, and Kestra's
// key written into it (every row of the ANOVA table with its df, SS and F and
// the place of the row in aov's summary). R itself runs the scripts in the
// test r.data_files.
#include "documents/r_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "settings/run_settings.h"

namespace {

// Turns a design held in the program's global state into the R script and compares chosen lines of
// it with literal text. Each test builds the design and its parameters first, because the writer
// works on whatever TheExercise() describes at that moment. LineStarting then picks single lines
// out of the script, so a change elsewhere leaves those checks alone. The last test writes with CR
// LF and counts the line ends.
class RScriptTest : public ConsoleTest {
 protected:
  static std::string Script(const std::string& data_file = kLongCsvName) {
    StringDest dest;
    WriteAnovaScript(TheExercise(), dest, data_file);
    return dest.Text();
  }
  // The line of the script that starts with the prefix, or "".
  static std::string LineStarting(const std::string& script, const std::string& prefix) {
    // The search includes the line break before the prefix, so text in the middle of a line does
    // not match, and neither does the script's first line. If the line found has no line break
    // after it, the second find gives npos and substr stops at the end of the text.
    const size_t at = script.find("\n" + prefix);
    if (at == std::string::npos) return "";
    return script.substr(at + 1, script.find('\n', at + 1) - at - 1);
  }
};

TEST_F(RScriptTest, TheKeyOfTheWorkedExample) {
  // u = 50, A = 3, B = -2, AB = 1: the table has u 20000, A 72, B 32, AB 8,
  // S(B) 20, AS(B) 4 and the total 20136; F 2000, 36, 3.2 and 4.
  BuildSmallExample();
  const std::string s = Script();
  EXPECT_EQ(LineStarting(s, "fit <- "), "fit <- aov(score ~ A * B + Error(subject/A), data = d)");
  EXPECT_EQ(LineStarting(s, "  source = "),
            "  source = c(\"u\", \"A\", \"B\", \"AB\", \"S(B)\", \"AS(B)\", \"TOTAL\"),");
  // The 8 scores are 2 levels of A x 2 groups x 2 subjects. S(B) has 2 x (2 - 1) = 2 degrees of
  // freedom and AS(B) has (2 - 1) x 2 = 2; with 1 for u and for each effect they add up to 8.
  EXPECT_EQ(LineStarting(s, "  df = "), "  df = c(1, 1, 1, 1, 2, 2, 8),");
  EXPECT_EQ(LineStarting(s, "  SS = "), "  SS = c(20000, 72, 32, 8, 20, 4, 20136),");
  // Each F divides by the mean square of the error term in its own stratum: B gives 32 / (20 / 2)
  // = 3.2 over S(B), A gives 72 / (4 / 2) = 36 over AS(B). Error terms and the total have no F,
  // hence NA.
  EXPECT_EQ(LineStarting(s, "  F = "), "  F = c(2000, 36, 3.2, 4, NA, NA, NA),");
  EXPECT_EQ(LineStarting(s, "  stratum = "),
            "  stratum = c(\"subject\", \"subject:A\", \"subject\", \"subject:A\", \"subject\", "
            "\"subject:A\", \"\"),");
  EXPECT_EQ(LineStarting(s, "  row = "),
            "  row = c(\"(Intercept)\", \"A\", \"B\", \"A:B\", \"Residuals\", \"Residuals\", "
            "\"\"),");
  EXPECT_EQ(LineStarting(s, "corrected <- "),
            "corrected <- FALSE  # the total corrected for the grand mean");
  EXPECT_EQ(LineStarting(s, "d <- read.csv("),
            "d <- read.csv(file.path(script_folder(), \"data-long.csv\"), stringsAsFactors = "
            "FALSE)");
  EXPECT_EQ(LineStarting(s, "d$A <- "), "d$A <- factor(d$A, levels = paste0(\"A\", 1:2))");
  // The comparison runs to the end of the script, so it also fails if anything follows the closing
  // brace.
  EXPECT_EQ(s.substr(s.rfind("cat(\"Kestra's key was reproduced")),
            "cat(\"Kestra's key was reproduced: every df, SS and F agrees with R.\\n\")\n"
            "} else {\n"
            "  cat(\"Kestra's key was NOT reproduced:\", differ, \"of\", nrow(key), \"rows "
            "differ.\\n\")\n"
            "  if (!interactive()) quit(save = \"no\", status = 1)\n"
            "}\n");
}

TEST_F(RScriptTest, CorrectedTotalsDecimalsAndErrorTermsWithoutVariation) {
  BuildSmallExample();
  ::Run.Corrected = true;
  SetDecimalPlaces(1);
  // No subject effects: both error terms have no variation, so no F is a
  // ratio R could reproduce.
  SetParameters({50, 3, -2, 1, 0, 0, 0, 0});
  const std::string s = Script();
  EXPECT_EQ(LineStarting(s, "  source = "),
            "  source = c(\"A\", \"B\", \"AB\", \"S(B)\", \"AS(B)\", \"TOTAL\"),");
  EXPECT_EQ(LineStarting(s, "  df = "), "  df = c(1, 1, 1, 2, 2, 7),");
  // One decimal place divides the scores by 10 and the sums of squares by 100, so 72 becomes 0.72.
  // Without the row for u the total is 0.72 + 0.32 + 0.08 = 1.12, and its df is 8 - 1 = 7.
  EXPECT_EQ(LineStarting(s, "  SS = "), "  SS = c(0.72, 0.32, 0.08, 0, 0, 1.12),");
  EXPECT_EQ(LineStarting(s, "  F = "), "  F = c(NA, NA, NA, NA, NA, NA),");
  EXPECT_EQ(LineStarting(s, "corrected <- "),
            "corrected <- TRUE  # the total corrected for the grand mean");
}

TEST_F(RScriptTest, TheModelAndTheStrataOfEachShapeOfDesign) {
  struct Case {
    const char* what;
    int16_t W, B, S;
    std::vector<int16_t> levels;
    std::string fit, stratum, row;
  };
  // The within factors of an effect decide its stratum: A:C belongs to subject:A, while C, which
  // has none, belongs to subject.
  const Case cases[] = {
      {"A, B within, C between",
       2,
       1,
       2,
       {2, 2, 2},
       "fit <- aov(score ~ A * B * C + Error(subject/(A * B)), data = d)",
       "  stratum = c(\"subject\", \"subject:A\", \"subject:B\", \"subject:A:B\", \"subject\", "
       "\"subject:A\", \"subject:B\", \"subject:A:B\", \"subject\", \"subject:A\", "
       "\"subject:B\", \"subject:A:B\", \"\"),",
       "  row = c(\"(Intercept)\", \"A\", \"B\", \"A:B\", \"C\", \"A:C\", \"B:C\", \"A:B:C\", "
       "\"Residuals\", \"Residuals\", \"Residuals\", \"Residuals\", \"\"),"},
      {"A, B between: the plain aov",
       0,
       2,
       2,
       {2, 2},
       "fit <- aov(score ~ A * B, data = d)",
       "  stratum = c(\"\", \"\", \"\", \"\", \"\", \"\"),",
       "  row = c(\"(Intercept)\", \"A\", \"B\", \"A:B\", \"Residuals\", \"\"),"},
      {"A within, one subject per group: no stratum holds a residual",
       1,
       1,
       1,
       {2, 2},
       "fit <- aov(score ~ A * B, data = d)",
       "  stratum = c(\"\", \"\", \"\", \"\", \"\", \"\", \"\"),",
       "  row = c(\"(Intercept)\", \"A\", \"B\", \"A:B\", \"Residuals\", \"Residuals\", \"\"),"},
      {"no factors",
       0,
       0,
       3,
       {},
       "fit <- aov(score ~ 1, data = d)",
       "  stratum = c(\"\", \"\", \"\"),",
       "  row = c(\"(Intercept)\", \"Residuals\", \"\"),"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InitModelState();
    BuildReportDesign(c.W, c.B, c.S, c.levels);
    // The model takes one parameter per observation, 16 in the first case.
    SetParameters(std::vector<int>(static_cast<size_t>(Model.NumObs), 1));
    const std::string s = Script();
    EXPECT_EQ(LineStarting(s, "fit <- "), c.fit);
    EXPECT_EQ(LineStarting(s, "  stratum = "), c.stratum);
    EXPECT_EQ(LineStarting(s, "  row = "), c.row);
  }
}

TEST_F(RScriptTest, TheDataFileNameIsAnRStringAndLineEndsAreTheDestinations) {
  BuildSmallExample();
  EXPECT_EQ(LineStarting(Script("my \"data\"\\x.csv"), "d <- read.csv("),
            "d <- read.csv(file.path(script_folder(), \"my \\\"data\\\"\\\\x.csv\"), "
            "stringsAsFactors = FALSE)");
  StringDest crlf("\r\n");
  WriteAnovaScript(TheExercise(), crlf);
  const std::string& text = crlf.Text();
  size_t lf = 0, crlf_count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++lf;
      if (i > 0 && text[i - 1] == '\r') ++crlf_count;
    }
  }
  // Keeps the next check from passing on an empty text, where 0 would equal 0.
  EXPECT_GT(lf, 50u);
  EXPECT_EQ(crlf_count, lf);
}

}  // namespace
