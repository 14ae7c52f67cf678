// The output options dialog and the term widths dialog as whole screens on the
// scripted console: the settings screen, each option key, the disk-file state
// rewritten in the header, the widths pages and the refused values.
#include "output/options_dialog.h"

#include <gtest/gtest.h>

#include "model/model_fixture.h"
#include "output/output_file.h"
#include "output/settings_screen.h"
#include "output/temp_files.h"
#include "screen/screen_header.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "test_support.h"
#include "units/session.h"

using script_key::kCtrlQ;
using script_key::kEsc;

class OptionsDialogTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ::Run.TeacherMode = true;
    ASSERT_TRUE(dir.Ok());
  }
  // Runs the dialog with the keys; the script ends inside it, so the screen
  // is left as the last key made it.
  void RunUntilKeysEnd(const std::string& keys) {
    Keys(keys);
    ExpectExit([] { OutputOptionsDialog(Out, Model, ::Run); });
  }
  std::string Rows(int from, int to) const {
    std::string s;
    for (int r = from; r <= to; ++r) s += Row(r) + "\n";
    return s;
  }
  TempDir dir;
};

TEST_F(OptionsDialogTest, SettingsScreen) {
  RunUntilKeysEnd("");
  EXPECT_EQ(Row(3).substr(0, 19), "Disk File is Closed");
  EXPECT_EQ(Rows(4, 14),
            "\n"
            "OUTPUT OPTION:          CURRENT SETTING:\n"
            "--------------          ----------------\n"
            "P = decimal Places      :      0\n"
            "F = disk File           :    Closed\n"
            "D = output Destination  :    Screen\n"
            "W = Widths of terms     :    variable\n"
            "O = Output format       :    ASCII\n"
            "\n"
            "Type capital letter to select option to be changed, or Ctrl-Q to proceed:\n"
            "\n");
  EXPECT_EQ(console().WhereX(), 75);
  EXPECT_EQ(console().WhereY(), 13);
}

TEST_F(OptionsDialogTest, DecimalPlacesSetTheDivisors) {
  struct Case {
    std::string typed;
    int16_t places;
    double value_divisor;
    double ss_divisor;
  };
  const Case cases[] = {{"2", 2, 100.0, 10000.0}, {"0", 0, 1.0, 1.0}, {"3", 3, 1000.0, 1e6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Out.ValueDivisor = 7.0;  // any earlier value is replaced
    RunUntilKeysEnd("p" + c.typed + "\r");
    EXPECT_EQ(Out.DecimalPlaces, c.places);
    EXPECT_EQ(Out.ValueDivisor, c.value_divisor);
    EXPECT_EQ(Out.SSDivisor, c.ss_divisor);
    // The typed value stays left-aligned where it was typed.
    EXPECT_EQ(Row(7), "P = decimal Places      :    " + c.typed);
  }
  // The next drawing of the screen shows it right-aligned.
  RunUntilKeysEnd("p2\ro");
  EXPECT_EQ(Row(7), "P = decimal Places      :      2");
  EXPECT_EQ(Row(11), "O = Output format       :    LaTex");
  EXPECT_EQ(Out.OutputFormat, OutputFormats::LaTex);
  RunUntilKeysEnd("O");
  EXPECT_EQ(Out.OutputFormat, OutputFormats::OriginalAscii);
  EXPECT_EQ(Row(11), "O = Output format       :    ASCII");
}

TEST_F(OptionsDialogTest, NegativeDecimalPlacesAreRefusedAndAskedAgain) {
  RunUntilKeysEnd("p-1\r");
  EXPECT_EQ(Out.DecimalPlaces, 0);
  EXPECT_EQ(Row(14), "Decimal places must be from 0 to 154; type another number.");
  EXPECT_EQ(Row(7), "P = decimal Places      :");
  EXPECT_EQ(console().WhereX(), 30);
  EXPECT_EQ(console().WhereY(), 7);

  RunUntilKeysEnd("p-1\r4\r");
  EXPECT_EQ(Out.DecimalPlaces, 4);
  EXPECT_EQ(Out.ValueDivisor, 10000.0);
  EXPECT_EQ(Row(14), "") << "the message goes once a value is taken";
  EXPECT_EQ(Row(7), "P = decimal Places      :    4");
}

TEST_F(OptionsDialogTest, DiskFileOpensAndClosesAndTheHeaderChangesInPlace) {
  const std::string name = dir.Path("report.txt");
  // F asks for the name two lines below the prompt and takes notes.
  RunUntilKeysEnd("f" + name);
  EXPECT_EQ(Row(15), "Name of output file: " + name);

  RunUntilKeysEnd("f" + name + "\rfirst\r" + kEsc);
  EXPECT_TRUE(OutputFileIsOpen());
  EXPECT_TRUE(Out.DiskFileOn);
  EXPECT_EQ(std::string(OutputFileStateWord()), "Open  ");
  EXPECT_EQ(Row(8), "F = disk File           :    Open");
  EXPECT_EQ(Row(9), "D = output Destination  :    Screen + File");
  EXPECT_EQ(Row(3).substr(0, 19), "Disk File is Open  ");
  for (int col = 14; col <= 19; ++col) EXPECT_EQ(Color(col, 3), 14) << col;
  EXPECT_EQ(Color(30, 8), 15);
  EXPECT_EQ(console().Screen().Color(), 15);

  // D twice with the file open: off, then on again, in place.
  RunUntilKeysEnd("d");
  EXPECT_FALSE(Out.DiskFileOn);
  EXPECT_EQ(Row(9), "D = output Destination  :    Screen");
  RunUntilKeysEnd("dd");
  EXPECT_FALSE(Out.DiskFileOn);
  EXPECT_EQ(Row(9), "D = output Destination  :    Screen");
  RunUntilKeysEnd("d");
  EXPECT_TRUE(Out.DiskFileOn);
  EXPECT_EQ(Row(9), "D = output Destination  :    Screen + File");

  // F again closes the file and takes "+ File" away.
  RunUntilKeysEnd("f");
  EXPECT_FALSE(OutputFileIsOpen());
  EXPECT_FALSE(Out.DiskFileOn);
  EXPECT_FALSE(TheSession().output.file.IsOpen());
  EXPECT_EQ(std::string(OutputFileStateWord()), "Closed");
  EXPECT_EQ(Row(8), "F = disk File           :    Closed");
  EXPECT_EQ(Row(9), "D = output Destination  :    Screen");
  EXPECT_EQ(Row(3).substr(0, 19), "Disk File is Closed");
  EXPECT_EQ(Color(14, 3), 14);
  EXPECT_EQ(Row(14), "") << "a good file closes without a message";
  EXPECT_EQ(ReadFile(name), "* first\r\n ");

  // D with the file closed does nothing.
  RunUntilKeysEnd("d");
  EXPECT_FALSE(Out.DiskFileOn);
  EXPECT_EQ(Row(9), "D = output Destination  :    Screen");
}

TEST_F(OptionsDialogTest, ClosingAFileThatCouldNotBeWrittenSaysSoBelowThePrompt) {
  RunUntilKeysEnd("f!/dev/full\r" + kEsc + "f");
  EXPECT_FALSE(OutputFileIsOpen());
  EXPECT_EQ(Row(14), "Output file \"/dev/full\" is incomplete: No space left on device");
  EXPECT_EQ(Row(8), "F = disk File           :    Closed");
}

// Whether the output file is open is held once: the F row, the header's
// disk-file cell, a settings screen and a header drawn afresh all tell the
// file's own state, also for a file whose every write failed (it stays open
// until F closes it).
TEST_F(OptionsDialogTest, TheOutputFileStateIsToldTheSameEverywhere) {
  const auto expect_told = [this](bool open, const std::string& when) {
    const std::string word = open ? "Open  " : "Closed";
    const std::string f_row =
        std::string("F = disk File           :    ") + (open ? "Open" : "Closed");
    EXPECT_EQ(OutputFileIsOpen(), open) << when;
    EXPECT_EQ(TheSession().output.file.IsOpen(), open) << when;
    EXPECT_EQ(Row(8), f_row) << when;
    EXPECT_EQ(Row(3).substr(0, 19), "Disk File is " + word) << when;
    ShowOutputSettings(Out, ::Run);
    EXPECT_EQ(Row(8), f_row) << when << ", redrawn";
    ScreenHeader(::Run);
    EXPECT_EQ(Row(3).substr(0, 19), "Disk File is " + word) << when << ", new header";
  };
  RunUntilKeysEnd("");
  expect_told(false, "at the start");
  RunUntilKeysEnd("f!/dev/full\r" + kEsc);
  EXPECT_EQ(Row(14), "Cannot write output file \"/dev/full\": No space left on device");
  expect_told(true, "after the open and a failed write");
  RunUntilKeysEnd("f");
  EXPECT_EQ(Row(14), "Output file \"/dev/full\" is incomplete: No space left on device");
  expect_told(false, "after the close");
  const std::string name = dir.Path("good.txt");
  RunUntilKeysEnd("f" + name + "\r" + kEsc);
  expect_told(true, "after a second open");
  EXPECT_EQ(Row(14), "") << "the first file's failure is not told of the second";
}

TEST_F(OptionsDialogTest, CtrlQLeavesAFreshHeader) {
  Keys("x" + kCtrlQ);
  OutputOptionsDialog(Out, Model, ::Run);
  EXPECT_EQ(Row(5), "");
  EXPECT_EQ(Row(3).substr(0, 19), "Disk File is Closed");
  EXPECT_EQ(console().WhereY(), 5);
  EXPECT_EQ(console().KeysLeft(), 0u);
}

TEST_F(OptionsDialogTest, WidthsPageOfTheWorkedDesign) {
  BuildDesign(1, 1, 2, {2, 2});
  RunUntilKeysEnd("w");
  EXPECT_EQ(Rows(5, 19),
            "Specification of Widths of Model Terms:        Page 1 of 1\n"
            "\n"
            "Code   Source           FieldWidth\n"
            "----   ------           ----------\n"
            "  0:   u                      6\n"
            "  1:   A                      5\n"
            "  2:   B                      5\n"
            "  3:   AB                     7\n"
            "  4:   S(B)                   9\n"
            "  5:   AS(B)                  8\n"
            "\n"
            "Type green number to change estimate(s) for corresponding source, or\n"
            "type C, N, or P to view Cell means, Next page, or Previous page, or\n"
            "type Ctrl-Q to proceed:\n"
            "\n");
  EXPECT_EQ(console().WhereX(), 26);
  EXPECT_EQ(console().WhereY(), 18);

  // Digits beyond the page, C, N and P on a single page change nothing;
  // digit 3 takes a new width for AB in place.
  RunUntilKeysEnd("w6cnp312\r");
  EXPECT_EQ(Model.TermWidth[4], 12);
  // The new value stands where it was typed, at column 28.
  EXPECT_EQ(Row(12), "  3:   AB" + std::string(18, ' ') + "12");
  EXPECT_EQ(Row(5), "Specification of Widths of Model Terms:        Page 1 of 1");

  // Back on the settings screen after Ctrl-Q; the widths are kept.
  RunUntilKeysEnd("w" + kCtrlQ);
  EXPECT_EQ(Row(10), "W = Widths of terms     :    variable");
  EXPECT_EQ(Model.TermWidth[4], 12);
}

TEST_F(OptionsDialogTest, WidthsOutsideTheRangeAreRefused) {
  BuildDesign(1, 1, 2, {2, 2});
  for (const char* bad : {"0", "254", "-5"}) {
    SCOPED_TRACE(bad);
    RunUntilKeysEnd(std::string("w1") + bad + "\r");
    EXPECT_EQ(Model.TermWidth[2], 5);
    EXPECT_EQ(Row(19), "A width must be from 1 to 253; type another.");
    EXPECT_EQ(console().WhereX(), 28);
    EXPECT_EQ(console().WhereY(), 10);
  }
  RunUntilKeysEnd("w1254\r253\r");
  EXPECT_EQ(Model.TermWidth[2], 253);
  EXPECT_EQ(Row(19), "");
  RunUntilKeysEnd("w11\r");
  EXPECT_EQ(Model.TermWidth[2], 1);
}

TEST_F(OptionsDialogTest, TwelveTermsMakeTwoWidthPages) {
  // Two within factors and one between factor: 8 fixed and 4 subject terms.
  BuildDesign(2, 1, 2, {2, 2, 2});
  ASSERT_EQ(Model.NumTerms, 12);
  RunUntilKeysEnd("wn");
  EXPECT_EQ(Row(5), "Specification of Widths of Model Terms:        Page 2 of 2");
  EXPECT_EQ(Row(9), "  0:   BS(C)" + std::string(13 + 4, ' ') + "11");
  EXPECT_EQ(Row(10), "  1:   ABS(C)" + std::string(12 + 4, ' ') + "10");
  EXPECT_EQ(Row(14), "type Ctrl-Q to proceed:");

  // Only the digits 0 and 1 are taken on page 2; N there changes nothing.
  const int16_t before = Model.TermWidth[11];
  RunUntilKeysEnd("wnn23117\r");
  EXPECT_EQ(Model.TermWidth[11], before);
  EXPECT_EQ(Model.TermWidth[12], 17);
  EXPECT_EQ(Row(5), "Specification of Widths of Model Terms:        Page 2 of 2");

  RunUntilKeysEnd("wnp");
  EXPECT_EQ(Row(5), "Specification of Widths of Model Terms:        Page 1 of 2");
  EXPECT_EQ(Row(18), "  9:   AS(C)" + std::string(13 + 4, ' ') + "11");
}
