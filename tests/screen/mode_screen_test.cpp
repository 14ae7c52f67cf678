// The mode screen and the screen header in both modes, colours included.
#include <gtest/gtest.h>

#include "driver/mode_choice.h"
#include "output/temp_files.h"
#include "screen/screen_header.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "test_support.h"
#include "units/session.h"

using script_key::Ext;

class ModeScreenTest : public ConsoleTest {};

TEST_F(ModeScreenTest, DrawsTheScreenAndTakesEitherCase) {
  // The extended key and the x are passed over without an echo; the lower-case t is taken and
  // shows as T at the end of row 13.
  Keys(Ext(72) + "x" + "t");
  ChooseMode();
  EXPECT_TRUE(::Run.TeacherMode);
  const std::string expected[] = {
      "Kestra: Program to generate ANOVA data            Version " + std::string(KestraVersion()),
      "        Exact integer data sets for factorial designs",
      "                         with within- and between-subjects factors",
      "",
      "Select one of two modes:",
      "",
      "   Student mode: Generate sample data sets for computational practice.",
      "                 This mode is easier to use.",
      "",
      "   Teacher mode: Construct a data set to your specifications.",
      "                 This mode allows you to control the data values.",
      "",
      "enter S for Student mode, T for Teacher mode, or Q to quit : T",
  };
  // Rows count from 1, array entries from 0; the bound 13 must match the number of entries.
  for (int r = 1; r <= 13; ++r) EXPECT_EQ(Row(r), expected[r - 1]) << "row " << r;
  EXPECT_EQ(console().WhereY(), 14);
  // Columns 1 to 38 hold the title up to the word data; column 62 of row 13 below is the echoed T.
  for (int c = 1; c <= 38; ++c) EXPECT_EQ(Color(c, 1), 11) << c;
  EXPECT_EQ(Color(1, 5), 15);
  EXPECT_EQ(Color(62, 13), 15);
}

TEST_F(ModeScreenTest, StudentAnswer) {
  Keys("s");
  ChooseMode();
  EXPECT_FALSE(::Run.TeacherMode);
}

TEST_F(ModeScreenTest, QuitEndsWithCodeZeroAndWritesNothingMore) {
  Keys("q");
  // ChooseMode leaves by throwing an Error, which ExpectExit catches and turns into the fields
  // checked here.
  ProgramEnd e = ExpectExit([] { ChooseMode(); });
  EXPECT_EQ(e.code, 0);
  EXPECT_FALSE(e.keep_screen);
  EXPECT_TRUE(e.message.empty());
}

TEST_F(ModeScreenTest, TeacherHeaderShowsDiskFileInYellow) {
  ::Run.TeacherMode = true;
  console().Write("old text");
  ScreenHeader(::Run);
  EXPECT_EQ(Row(3).substr(0, 19), "Disk File is Closed");
  // The closed text fills 19 columns and six blanks follow, so the factor line starts at offset
  // 25, screen column 26.
  EXPECT_EQ(Row(3).substr(19, 6), "      ");
  EXPECT_EQ(Row(3).substr(25), "with within- and between-subjects factors");
  for (int c = 1; c <= 19; ++c) EXPECT_EQ(Color(c, 3), 14) << c;
  EXPECT_EQ(Color(26, 3), 11);
  EXPECT_EQ(Row(4), "");
  EXPECT_EQ(console().WhereX(), 1);
  EXPECT_EQ(console().WhereY(), 5);
  EXPECT_EQ(console().Screen().Color(), 15);
  // The header asks the session's output file whether it is open.
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  ASSERT_TRUE(TheSession().output.file.Open(dir.Path("out.txt"), TextFile::Mode::kRewrite));
  ScreenHeader(::Run);
  // Open is two letters shorter than Closed, so two blanks keep the width of 19.
  EXPECT_EQ(Row(3).substr(0, 19), "Disk File is Open  ");
  // Closed while dir still exists; it goes out of scope right after.
  TheSession().output.file.Close();
}

TEST_F(ModeScreenTest, StudentHeaderHasNoDiskFileLine) {
  // Relies on the start state from SetUp, where TeacherMode is false.
  ScreenHeader(::Run);
  EXPECT_EQ(Row(3), "                         with within- and between-subjects factors");
  EXPECT_EQ(Color(26, 3), 11);
  EXPECT_EQ(console().WhereY(), 5);
}
