// Dialog screens checked as whole rows: what a field, a prompt or a line
// entry leaves on the screen once it is done, the estimate editor's rows
// after an entry, and the menus of a whole run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "driver/design_dialogs.h"
#include "driver/estimate_editor.h"
#include "driver/kestra_main.h"
#include "model/model_fixture.h"
#include "output/temp_files.h"
#include "platform/console.h"
#include "screen/fields.h"
#include "settings/environment.h"
#include "settings/output_settings.h"
#include "test_support.h"
#include "units/session.h"
#include "units/unotepad.h"
#include "units/user_io.h"

using script_key::Ext;
using script_key::kCtrlQ;
using script_key::kEsc;

namespace {

class ScreensTest : public ConsoleTest {
 protected:
  // A whole run whose key script ends at some prompt: the screen stays as
  // that prompt shows it.
  RunResult Session(const std::string& keys) {
    Keys(keys);
    Env = EnvironmentSettings{};
    Env.Seeds = std::array<int, 3>{1, 2, 3};
    Env.RecordDir = dir_.Path("no-such-dir");
    return RunKestra({}, nullptr);
  }
  // The row the cursor waits on.
  std::string CursorRow() { return Row(console().WhereY()); }
  test_files::TempDir dir_;

  // The script ends inside the dialog: the screen stays as the keys left it.
  template <typename F>
  void RunUntilKeysEnd(const std::string& keys, F&& dialog) {
    Keys(keys);
    ExpectExit(dialog);
  }
};

// An integer entry with a prompt before it: a failed attempt writes the
// prompt, the text and the message; once a value is taken nothing of them is
// left beside it.
TEST_F(ScreensTest, IntegerEntryWithAPromptLeavesOnlyTheValue) {
  struct Case {
    const char* message;
    std::string keys;
    int16_t value;
  };
  const Case cases[] = {
      {"u: ", "x\r40\r", 40},
      {"Maximum: ", "abc\r5\r", 5},
      {"A1B1C1D1: ", "99999\r-7\r", -7},
      {"u: ", "abcdefgh\rzz\r3\r", 3},  // the longest failed attempt came first
      {"Maximum: ", "5\r", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Keys(c.keys);
    console().GotoXY(1, 23);
    EXPECT_EQ(ReadIntField(c.message), c.value);
    EXPECT_EQ(Row(23), std::to_string(c.value));
    EXPECT_EQ(console().WhereX(), 1 + static_cast<int>(std::to_string(c.value).size()));
  }
}

// Backspace is not an editing key in an integer field: it is echoed as "?"
// and fails the attempt, and its echo never steps back over the label, which
// would leave a stray digit beside the value taken in the end.
TEST_F(ScreensTest, BackspaceInAnIntegerFieldStaysInTheField) {
  RunUntilKeysEnd("w3\b", [] { DesignDialog(); });
  EXPECT_EQ(Row(7), "number of Within-Ss factors  = 3?");
  RunUntilKeysEnd("w3\b\b\b2\r2\r", [] { DesignDialog(); });
  EXPECT_EQ(Row(7), "number of Within-Ss factors  = 2");
  EXPECT_EQ(Model.NumWithin, 2);
}

// A new attempt after a prompt starts on a clean field: nothing of the
// failed text stands beside what is typed now.
TEST_F(ScreensTest, IntegerEntryWithAPromptRetriesOnACleanField) {
  Keys("abcdef\r5");
  console().GotoXY(1, 23);
  ExpectExit([] { ReadIntField("u: "); });
  EXPECT_EQ(Row(23), "u: 5" + std::string(7, ' ') + "Illegal integer, try again.");
}

// The same seen in the estimate editor: its entry row is empty again after a
// refused entry of the grand mean.
TEST_F(ScreensTest, EditorEntryRowIsClearAfterARefusedValue) {
  BuildDesign(1, 1, 2, {2, 2});
  RunUntilKeysEnd("0abc\r50\r", [] { EstimateEditor(); });
  EXPECT_EQ(Row(9), "  0:   u          20000.0 1000.00**  S(B)     50");
  EXPECT_EQ(Row(23), "");
}

// A term whose estimates ran past the end of the row, entered again with
// shorter values: the row and the one below show the new values and the
// next term, with nothing of the old values left.
TEST_F(ScreensTest, EditorLongEstimatesEnteredAgainLeaveNoOldDigits) {
  BuildDesign(1, 0, 2, {12});  // A has 11 parameters
  std::string keys = "1";
  for (int k = 0; k < 11; ++k) keys += "-100\r";
  RunUntilKeysEnd(keys, [] { EstimateEditor(); });

  // The values stop at the end of the row with a mark that more follow;
  // nothing is written onto the rows below.
  ASSERT_EQ(Row(10),
            "  1:   A         240000.0 1000.00**  AS       -100 -100 -100 -100 -100 -100 ...");
  ASSERT_EQ(Row(11), "  2:   S              0.0                     random");

  keys += "1";
  for (int k = 0; k < 11; ++k) keys += "1\r";
  RunUntilKeysEnd(keys, [] { EstimateEditor(); });
  EXPECT_EQ(Row(10), "  1:   A             24.0 1000.00**  AS       1 1 1 1 1 1 1 1 1 1 1");
  EXPECT_EQ(Row(11), "  2:   S              0.0                     random");
  EXPECT_EQ(Row(12), "  3:   AS             0.0                     random");
  EXPECT_EQ(console().WhereX(), 25);
  EXPECT_EQ(console().WhereY(), 16);
}

// A cell that ends in the last column of its row: entered again with shorter
// values, its last digits are cleared too.
TEST_F(ScreensTest, EditorCellEndingInTheLastColumnIsClearedWhole) {
  BuildDesign(1, 0, 2, {8});  // A has 7 parameters
  // Six times "-100 " and "-10 ": 34 characters, columns 47 to 80.
  const std::string wide = "1-100\r-100\r-100\r-100\r-100\r-100\r-10\r";
  RunUntilKeysEnd(wide, [] { EstimateEditor(); });
  ASSERT_EQ(Row(10).size(), 79u);
  ASSERT_EQ(Row(10).substr(46), "-100 -100 -100 -100 -100 -100 -10");
  RunUntilKeysEnd(wide + "12\r2\r2\r2\r2\r2\r2\r", [] { EstimateEditor(); });
  EXPECT_EQ(Row(10), "  1:   A             64.0 1000.00**  AS       2 2 2 2 2 2 2");
  EXPECT_EQ(Row(11), "  2:   S              0.0                     random");
}

// A mean square too wide for its 10 columns with one decimal is shown
// whole, or in exponent form, but never loses digits under the F test.
TEST_F(ScreensTest, EditorMeanSquareAlwaysFitsItsCell) {
  struct Case {
    const char* label;
    int16_t subjects;
    std::vector<int16_t> levels;
    std::string row;
  };
  const Case cases[] = {
      {"200000000.0 shown whole", 2, {2, 2}, "  0:   u        200000000 1000.00**  S(B)     5000"},
      {"1e10 in exponent form", 20, {10, 2}, "  0:   u        1.000e+10 1000.00**  S(B)     5000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    InitModelState();
    BuildDesign(1, 1, c.subjects, c.levels);
    Model.Estimates[1] = 5000;
    RunUntilKeysEnd("", [] { EstimateEditor(); });
    EXPECT_EQ(Row(9), c.row);
  }
}

// The F test piece is shown whole: a wide F moves the estimates one blank
// past the error-term name instead of cutting it, and a narrower F written
// in place leaves nothing of the wider one.
TEST_F(ScreensTest, EditorFTestCellShowsTheWholeErrorTermName) {
  BuildDesign(1, 1, 2, {2, 2});
  SetEstimates({32767, 0, 0, 0, 1, 0, 0, 0});  // S(B) = 1, 0: its mean square is 2
  RunUntilKeysEnd("", [] { EstimateEditor(); });
  EXPECT_EQ(Row(9), "  0:   u       8589410312 4294705156.00**  S(B) 32767");

  // No between factor: S has one parameter and is typed. S1 = 1 makes the
  // F of u wide; S1 = 100 makes it narrower, and the u row is refreshed in place.
  InitModelState();
  BuildDesign(1, 0, 2, {2});
  Model.Estimates[1] = 32767;
  RunUntilKeysEnd("21\r", [] { EstimateEditor(); });
  EXPECT_EQ(Row(9), "  0:   u       4294705156 1073676289.00**  S  32767");
  RunUntilKeysEnd("21\r2100\r", [] { EstimateEditor(); });
  EXPECT_EQ(Row(9), "  0:   u       4294705156 107367.63**  S      32767");
}

// A legal extended key at a prompt: nothing is echoed, and the prompt's line
// is ended as after any accepted key.
TEST_F(ScreensTest, ExtendedKeyAtAPromptEndsTheLine) {
  Keys("x" + Ext(75) + Ext(72));
  EXPECT_EQ(GetELegit("Move", "", std::string(1, static_cast<char>(72))), 72);
  EXPECT_EQ(Row(1), "Move :");
  EXPECT_EQ(console().WhereX(), 1);
  EXPECT_EQ(console().WhereY(), 2);
}

// Backspace in a typed line erases on the screen what it takes from the
// line, also across the point where the echo wrapped to the next row.
TEST_F(ScreensTest, LineEntryBackspaceErasesAcrossTheRowEnd) {
  Keys("abcdefgh\b\b\bX\r");
  console().GotoXY(75, 10);
  EXPECT_EQ(console().ReadLine(), "abcdeX");
  EXPECT_EQ(Row(10), std::string(74, ' ') + "abcdeX");
  EXPECT_EQ(Row(11), "");
  // The line filled the row to its last column: the cursor wrapped to row 11
  // and Enter then ends that (empty) row.
  EXPECT_EQ(console().WhereY(), 12);

  // Erasing back over the wrap and typing on: the echo wraps again.
  Keys("abcdefg\b\b\bXYZW\r");
  console().Clear();
  console().GotoXY(75, 10);
  EXPECT_EQ(console().ReadLine(), "abcdXYZW");
  EXPECT_EQ(Row(10), std::string(74, ' ') + "abcdXY");
  EXPECT_EQ(Row(11), "ZW");
}

// The first key of a notepad line is part of the line entry: Backspace takes
// it back, on the screen and in the stored line.
TEST_F(ScreensTest, NotepadFirstKeyCanBeErased) {
  struct Case {
    std::string keys;
    std::string line;
    std::string row;
  };
  const Case cases[] = {
      {"x\bhello\r", "* hello", "hello"},
      {"x\b\r", "*", ""},
      {"x\b\b\byz\r", "* yz", "yz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    InitNotepad();
    Keys(c.keys + kEsc);
    console().Clear();
    NewNotes();
    ASSERT_EQ(TheSession().notepad.NNotes, 1);
    EXPECT_EQ(TheSession().notepad.Notes[1], c.line);
    EXPECT_EQ(Row(3), c.row);
  }
}

// With FOLLOWUP+ the Teacher menu has the row of the follow-up tests after
// the effect sizes (every row below moves down one, the prompt too), and U
// writes the report on a fresh screen; without the word U is no key.
TEST_F(ScreensTest, FollowupRowOnlyWithTheFollowupWord) {
  const std::string to_menu = "t" + kCtrlQ + kCtrlQ + kCtrlQ;
  const auto with_word = [&](const std::string& keys) {
    Keys(keys);
    Env = EnvironmentSettings{};
    Env.Seeds = std::array<int, 3>{1, 2, 3};
    Env.RecordDir = dir_.Path("no-such-dir");
    return RunKestra({"FOLLOWUP+"}, nullptr);
  };
  with_word(to_menu);
  EXPECT_EQ(Row(11), "    write effect Sizes");
  EXPECT_EQ(Row(12), "    write follow-Up tests");
  EXPECT_EQ(Row(13), "    write Factor list");
  EXPECT_EQ(Row(24).rfind("to select an action", 0), 0u);

  with_word(to_menu + "u");
  EXPECT_NE(console().Text().find("Pairs: t = estimate / SE"), std::string::npos)
      << console().Text();

  Session(to_menu + "u");
  EXPECT_EQ(console().Text().find("Pairs: t = estimate / SE"), std::string::npos);
  EXPECT_EQ(console().Text().find("follow-Up"), std::string::npos);
}

// Teacher mode: the action menu below a fresh header, the letter echoed,
// and the restart menu with its digit echoed and Ctrl-Q not.
TEST_F(ScreensTest, TeacherActionAndRestartMenus) {
  const std::string to_menu = "t" + kCtrlQ + kCtrlQ + kCtrlQ;
  Session(to_menu);
  const std::string menu =
      "\n"
      "which of the following actions do you want?\n"
      "-------------------------------------------\n"
      "    write Raw data\n"
      "    write Cell means\n"
      "    write Anova table\n"
      "    write effect Sizes\n"
      "    write Factor list\n"
      "    write Model\n"
      "    write Estimation equations\n"
      "    write Decomposition matrix\n"
      "    write effecTs codes\n"
      "    write Notepad line\n"
      "    write Input file\n"
      "    eXport data for R, JASP, jamovi, SPSS\n"
      "    save desiGn file\n"
      "    set Options\n"
      "\n"
      "to select an action, type its capitalized letter, or Ctrl-Q to proceed :";
  std::string rows;
  for (int r = 5; r <= 23; ++r) rows += Row(r) + (r < 23 ? "\n" : "");
  EXPECT_EQ(rows, menu);
  EXPECT_EQ(console().WhereX(), 74);
  EXPECT_EQ(console().WhereY(), 23);

  // An illegal letter and an arrow are ignored; 'i' is echoed as I.
  Session(to_menu + "z" + Ext(72) + "i");
  EXPECT_EQ(Row(5), "Tab-delimited or Wyr format :");
  EXPECT_EQ(console().WhereX(), 31);

  Session(to_menu + kCtrlQ);
  const std::string restart =
      "Restart from:\n"
      "  1:  Numbers of factors and subjects.\n"
      "  2:  Numbers of levels of each factor.\n"
      "  3:  Estimates of variance sources.\n"
      "  4:  More output of same data.\n"
      "\n"
      "       or Ctrl-Q to exit program :";
  rows.clear();
  for (int r = 5; r <= 11; ++r) rows += Row(r) + (r < 11 ? "\n" : "");
  EXPECT_EQ(rows, restart);
  EXPECT_EQ(console().WhereX(), 36);
  EXPECT_EQ(console().WhereY(), 11);

  // '4' is echoed and the menu comes back; Ctrl-Q ends the run with nothing echoed.
  Session(to_menu + kCtrlQ + "4");
  EXPECT_EQ(Row(5), "");
  EXPECT_EQ(Row(6), "which of the following actions do you want?");
  const RunResult end = Session(to_menu + kCtrlQ + kCtrlQ);
  EXPECT_EQ(end.code, 0);
  EXPECT_EQ(console().Text(), "\n\nKestra terminated normally." + std::string(22, '\n'));
}

// The pause before the Teacher menu comes back: a report of more than 8
// lines (the menu takes 17 rows) is followed by one, a shorter one is not,
// and a report longer than a page pauses inside and then only if more than 8
// lines followed the pause.
// Each case is run with one space fewer than it needs (it must then wait at
// a pause) and with exactly as many (it must then wait at the menu).
TEST_F(ScreensTest, TeacherMenuPausesAfterLongReports) {
  struct Case {
    const char* label;
    std::string design;  // keys of the design and levels dialogs
    char key;
    int pauses;
  };
  const std::string w1b1s2 = "w1\rb1\rs2\r" + kCtrlQ + kCtrlQ;
  const std::string b1s13 = "b1\rs13\r" + kCtrlQ + kCtrlQ;
  const Case cases[] = {
      {"factor list, 4 lines", w1b1s2, 'F', 0},           {"cell means, 10 lines", w1b1s2, 'C', 1},
      {"estimation equations, 19 lines", w1b1s2, 'E', 1}, {"raw data, 29 lines", b1s13, 'R', 1},
      {"effect codes, 52 lines", b1s13, 'T', 2},
  };
  const std::string menu_prompt =
      "to select an action, type its capitalized letter, or Ctrl-Q to proceed :";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const std::string to_menu = "t" + c.design + kCtrlQ;
    if (c.pauses > 0) {
      Session(to_menu + c.key + std::string(static_cast<size_t>(c.pauses - 1), ' '));
      EXPECT_EQ(CursorRow(), "Type space to continue :");
    }
    Session(to_menu + c.key + std::string(static_cast<size_t>(c.pauses), ' '));
    EXPECT_EQ(CursorRow(), menu_prompt);
  }
}

// Student mode: the menu prompt on row 6 below a fresh header, the report
// below the echoed letter with no pause of its own, and the start-over
// question on row 5 with " ? " and its answer echoed.
TEST_F(ScreensTest, StudentMenuAndStartOverQuestion) {
  const std::string to_menu = "s" + kCtrlQ + kCtrlQ;
  const std::string prompt =
      "Type P,S, or F to display Problem or Solution, or save to File; Ctrl-Q to Quit :";
  Session(to_menu);
  EXPECT_EQ(Row(5), "");
  EXPECT_EQ(Row(6), prompt);
  // The prompt's blank wraps: the cursor waits in column 2 of row 7.
  EXPECT_EQ(console().WhereX(), 2);
  EXPECT_EQ(console().WhereY(), 7);

  Session(to_menu + "p");
  EXPECT_EQ(Row(7), " P");
  EXPECT_EQ(Row(8), "Sub  1:   78");
  EXPECT_EQ(Row(10), "Sub  3:   61");
  EXPECT_EQ(Row(11), "");
  EXPECT_EQ(Row(12), prompt);

  Session(to_menu + kCtrlQ);
  EXPECT_EQ(Row(5), "Start over again (y/n) ?");
  EXPECT_EQ(console().WhereX(), 26);
  Session(to_menu + kCtrlQ + "x" + kCtrlQ + "y");
  EXPECT_EQ(Row(5), "Design Specifications:") << "'y' starts over at the design";
}

// Teacher mode with the disk file on: the raw data go to the file right
// after the space that ends its notes, the model after one empty line of its
// own; both also stand on the screen.
TEST_F(ScreensTest, TeacherReportsCopiedToTheOutputFile) {
  const std::string keys = "tw1\rb1\rs2\r" + kCtrlQ + kCtrlQ + kCtrlQ +
                           "of"
                           "out.txt\r" +
                           kEsc + kCtrlQ +
                           "r "
                           "m";
  Session(keys);
  // The model stands on a fresh screen; the menu below its three lines
  // scrolls it up by one row.
  EXPECT_EQ(Row(4), "Model:") << "the model stands on a fresh screen";
  EXPECT_EQ(Row(3), "");
  Session(keys + kCtrlQ + kCtrlQ);
  EXPECT_EQ(test_files::ReadFile("out.txt"),
            " Group B1:\r\n"
            "          A1  A2\r\n"
            "Sub  1:    0   0\r\n"
            "Sub  2:    0   0\r\n"
            "\r\n"
            "Group B2:\r\n"
            "          A1  A2\r\n"
            "Sub  1:    0   0\r\n"
            "Sub  2:    0   0\r\n"
            "\r\n"
            "Model:\r\n"
            "  Y    =     u + A  + B  + AB   + S(B)   + AS(B)   \r\n"
            "   ijk            i    j     ij       jk        ijk\r\n");
}

// Student mode: the saved problem and solution leave no output file open;
// the row between the name and the next prompt tells what was written,
// and the prompt stands where it always stood.
TEST_F(ScreensTest, StudentSaveLeavesNoFileOpen) {
  const std::string keys = "s" + kCtrlQ + kCtrlQ +
                           "f"
                           "saved.txt\r";
  Session(keys);
  EXPECT_EQ(Row(8), "Enter output file name: saved.txt");
  const std::string saved = test_files::ReadFile("saved.txt");
  size_t lines = 0;
  for (size_t at = saved.find("\r\n"); at != std::string::npos; at = saved.find("\r\n", at + 2)) {
    ++lines;
  }
  EXPECT_EQ(Row(9), "Saved saved.txt (" + std::to_string(lines) + " lines).");
  EXPECT_EQ(Row(10),
            "Type P,S, or F to display Problem or Solution, or save to File; Ctrl-Q to Quit :");
  // Appended to: the lines added are told, and the message is shown once.
  std::filesystem::remove("saved.txt");
  Session(keys + "f+saved.txt\rf");
  EXPECT_EQ(Row(12), "Enter output file name: +saved.txt");
  EXPECT_EQ(Row(13), "Saved saved.txt (" + std::to_string(lines) + " lines added).");
  EXPECT_EQ(Row(14),
            "Type P,S, or F to display Problem or Solution, or save to File; Ctrl-Q to Quit :");
  EXPECT_EQ(Row(16), "Enter output file name:");
  EXPECT_EQ(test_files::ReadFile("saved.txt").size(), 2 * saved.size());
  EXPECT_FALSE(OutputFileIsOpen());
  EXPECT_FALSE(Out.DiskFileOn);
  const std::string text = test_files::ReadFile("saved.txt");
  EXPECT_EQ(text.substr(0, 46), "**************** PROBLEM: ****************\r\n\r\n");
  EXPECT_NE(text.find("\r\n\r\n**************** SOLUTION: ****************\r\n\r\nDesign:\r\n"),
            std::string::npos)
      << text;
}

}  // namespace
