// Whole Teacher sessions on the scripted console: design, levels, the
// estimate editor, a report copied to the output file, both exports, and the
// restart menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/data_set.h"
#include "driver/kestra_main.h"
#include "model/model_state.h"
#include "output/temp_files.h"
#include "settings/environment.h"
#include "teacher_keys.h"
#include "test_support.h"

using script_key::kCtrlQ;
using script_key::kEsc;

namespace {

class TeacherSessionTest : public ConsoleTest {
 protected:
  RunResult Session(const std::string& keys) {
    Keys(keys);
    Env = EnvironmentSettings{};
    Env.Seeds = std::array<int, 3>{1, 2, 3};
    Env.RecordDir = dir_.Path("");  // exists, but Teacher mode keeps no record
    return RunKestra({}, nullptr);
  }
  TempDir dir_;
};

// The worked example at the action menu.
std::string DesignAndEstimates() { return teacher_keys::kMenu; }

TEST_F(TeacherSessionTest, ReportToTheOutputFileExportsAndRestarts) {
  const std::string out = dir_.Path("out.txt");
  const std::string tab = dir_.Path("data.tab");
  const std::string wyr = dir_.Path("data.wyr");
  const std::string keys = DesignAndEstimates() +
                           // Options: open the output file with one note, back to the menu.
                           "o"
                           "f" +
                           out +
                           "\r"
                           "first data set\r" +
                           kEsc + kCtrlQ +
                           // The ANOVA table to the screen and the file.
                           "a" + " " +
                           // Both exports.
                           "it" + tab +
                           "\r"
                           "iw" +
                           wyr + "\r" + kEsc + kCtrlQ +
                           // Restart 4: the same data again; then leave.
                           "4"
                           "r " +
                           kCtrlQ + kCtrlQ;
  RunResult result = Session(keys);
  EXPECT_EQ(result.code, 0) << console().Text();
  EXPECT_EQ(console().KeysLeft(), 0u);
  EXPECT_EQ(Row(3), "Kestra terminated normally.");

  EXPECT_EQ(ReadFile(tab), "52\t44\r\n52\t44\r\n54\t50\r\n54\t50\r\n");
  EXPECT_EQ(
      ReadFile(wyr),
      "* first data set\r\n  2 2 1\r\n 52\r\n 44\r\n 52\r\n 44\r\n 54\r\n 50\r\n 54\r\n 50\r\n");
  const std::string text = ReadFile(out);
  EXPECT_EQ(text.substr(0, 19), "* first data set\r\n ");
  EXPECT_NE(text.find("\r\nANOVA Table:\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("A              1       72.0       72.0 1000.00**  AS(B)"), std::string::npos)
      << text;
  // The raw data of the second pass (restart 4) went to the file too.
  EXPECT_NE(text.find("Group B1:\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.back(), '\n');
}

// Action S: the effect sizes on a fresh screen, then in the output file. With the subject terms all
// 0 no F of the data exists: the p cells say so instead of repeating the table's fixed ratio.
TEST_F(TeacherSessionTest, EffectSizesToTheScreenAndTheOutputFile) {
  RunResult at_pause = Session(DesignAndEstimates() + "s");
  EXPECT_EQ(at_pause.code, 1);  // end of input at the pause after the report
  // The report fills the screen to the pause at its 24th line.
  EXPECT_EQ(Row(1), "EFFECT SIZES:") << console().Text();
  EXPECT_EQ(Row(9), "u           -                 -        1.0000     1.0000          -");
  EXPECT_EQ(Row(10), "A           -            0.6429        1.0000     1.0000          -");
  EXPECT_EQ(Row(25), "Type space to continue :");

  const std::string out = dir_.Path("out.txt");
  const std::string keys = DesignAndEstimates() + "of" + out + "\r" + "note\r" + kEsc + kCtrlQ +
                           "s" + std::string(3, ' ') + kCtrlQ + kCtrlQ;
  RunResult result = Session(keys);
  EXPECT_EQ(result.code, 0) << console().Text();
  const std::string text = ReadFile(out);
  EXPECT_NE(text.find("\r\nEFFECT SIZES:\r\n"), std::string::npos) << text;
  const std::string last = "\r\nAB          1 within df: no sphericity applies\r\n";
  ASSERT_GE(text.size(), last.size());
  EXPECT_EQ(text.substr(text.size() - last.size()), last) << text;
}

TEST_F(TeacherSessionTest, RestartThreeKeepsTheEstimatesInTheEditor) {
  RunResult result = Session(DesignAndEstimates() + kCtrlQ + "3");
  EXPECT_EQ(result.code, 1);  // end of input inside the editor
  EXPECT_EQ(Row(5).substr(0, 39), "Specification of Terms in Linear Model:");
  EXPECT_EQ(Row(9).substr(46), "50");
  EXPECT_EQ(Row(11).substr(46), "-2");
}

TEST_F(TeacherSessionTest, RestartTwoShowsTwoLevelsAgainAndKeepsTheDesign) {
  RunResult result = Session(
      "t"
      "w2\rs4\r" +
      kCtrlQ + "a3\r" + kCtrlQ + kCtrlQ + kCtrlQ + "2");
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(Row(7), "Factor A (within) : Levels = 2");
  EXPECT_EQ(Model.NumWithin, 2);
  EXPECT_EQ(Model.SubjectsPerGroup, 4);
}

TEST_F(TeacherSessionTest, EstimatesTooLargeForSixteenBitsGoBackToTheEditor) {
  // u = 30000 and A = 20000 give a score of 50000 at level 1.
  RunResult result = Session(
      "t"
      "w1\r" +
      kCtrlQ + kCtrlQ +
      "030000\r"
      "120000\r" +
      kCtrlQ + " " +
      "010\r"
      "11\r" +
      kCtrlQ + kCtrlQ + kCtrlQ);
  EXPECT_EQ(result.code, 0) << console().Text();
  EXPECT_EQ(Model.Estimates[1], 10);
  EXPECT_EQ(DataScore(Model, 1), 11);
}

// Every row of the action table is drawn, and the whole menu with its
// prompt fits below the header: nothing has scrolled away while it waits.
TEST_F(TeacherSessionTest, ActionMenuFitsBelowTheHeader) {
  Session("t" + kCtrlQ + kCtrlQ + kCtrlQ);
  EXPECT_EQ(Row(1).rfind("Kestra: Program to generate ANOVA data", 0), 0u);
  EXPECT_EQ(Row(3).rfind("Disk File is Closed", 0), 0u);
  EXPECT_EQ(Row(6), "which of the following actions do you want?");
  const int prompt_row = console().WhereY();
  EXPECT_LE(prompt_row, 25);
  EXPECT_EQ(Row(prompt_row).rfind("to select an action, type its capitalized letter", 0), 0u);
  EXPECT_EQ(Row(prompt_row - 1), "");
}

// An export says on the menu's first row what it wrote, and the menu stands
// where it stands after any action; the next round of the menu has that row
// empty again.
TEST_F(TeacherSessionTest, ExportsTellWhatTheyWroteOnTheMenuRow) {
  const std::string title = "which of the following actions do you want?";
  struct Case {
    std::string keys;
    std::string told;
  };
  const Case cases[] = {
      {"itd.tab\r", "Saved d.tab (4 lines)."},
      {"iwd.wyr\rone note\r" + kEsc, "Saved d.wyr (10 lines)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told);
    Session(DesignAndEstimates() + c.keys);
    int row = 0;
    for (int r = 1; r <= 25; ++r) {
      if (Row(r) == c.told) row = r;
    }
    ASSERT_GT(row, 0) << console().Text();
    EXPECT_EQ(Row(row - 1).rfind("Writing file ...", 0), 0u);
    EXPECT_EQ(Row(row + 1), title);
    Session(DesignAndEstimates() + c.keys + "n");
    EXPECT_EQ(Row(5), "") << "shown once only";
    EXPECT_EQ(Row(6), title);
  }
  // Escape at the name: back to the menu with nothing told or written.
  Session(DesignAndEstimates() + "it" + kEsc);
  int title_row = 0;
  for (int r = 1; r <= 25; ++r) {
    if (Row(r) == title) title_row = r;
  }
  ASSERT_GT(title_row, 2) << console().Text();
  EXPECT_EQ(Row(title_row - 1), "");
  EXPECT_EQ(Row(title_row - 2), "Name of tab-delimited data file:");
  EXPECT_EQ(console().Text().find("Saved"), std::string::npos);
}

// Escape at the name of the output file leaves the options dialog as it
// was: the file stays closed and reports are not copied.
TEST_F(TeacherSessionTest, LeavingTheOutputFileNameKeepsTheFileClosed) {
  Session(DesignAndEstimates() + "of" + kEsc);
  EXPECT_EQ(Row(3).substr(0, 19), "Disk File is Closed");
  EXPECT_EQ(Row(8), "F = disk File           :    Closed");
  EXPECT_EQ(Row(9), "D = output Destination  :    Screen");
  EXPECT_EQ(Row(13), "Type capital letter to select option to be changed, or Ctrl-Q to proceed:");
}

}  // namespace
