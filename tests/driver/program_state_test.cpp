// ResetProgramState: a run that leaves every kind of global state changed
// (settings, the environment settings, the header's rows, the page count, the
// notepad, an open output file, the progress reporter) and the reset that
// must bring each back to its start value.
#include "driver/program_state.h"

#include <gtest/gtest.h>

#include "output/output_file.h"
#include "output/temp_files.h"
#include "screen/paging.h"
#include "screen/progress_lines.h"
#include "screen/screen_header.h"
#include "settings/environment.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "test_support.h"
#include "units/progress.h"
#include "units/session.h"
#include "units/unotepad.h"

namespace {

class ProgramStateTest : public ConsoleTest {};

TEST_F(ProgramStateTest, ResetGivesEveryOwnerItsStartValues) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  const std::string out = dir.Path("out.txt");
  ASSERT_TRUE(TheSession().output.file.Open(out, TextFile::Mode::kRewrite));
  ::Run.TeacherMode = true;
  ::Run.ShowModel = false;
  Out.DecimalPlaces = 2;
  Env.Seeds = std::array<int, 3>{1, 2, 3};
  Env.RecordDir = dir.Path("gone");
  TheSession().header.top_row = 9;
  TheSession().header.file_name_row = 8;
  PageLines() = 17;
  TheSession().notepad.NNotes = 2;
  SetProgressReporter(nullptr);  // the silent reporter

  ResetProgramState();

  EXPECT_FALSE(::Run.TeacherMode);
  EXPECT_TRUE(::Run.ShowModel);
  EXPECT_EQ(Out.DecimalPlaces, 0);
  EXPECT_FALSE(OutputFileIsOpen());
  EXPECT_FALSE(Env.Seeds.has_value());
  EXPECT_FALSE(Env.RecordDir.has_value()) << "no test may leave the next one a record folder";
  EXPECT_EQ(TopRow(), 3);
  EXPECT_EQ(HeaderRows().file_name_column, 14);
  EXPECT_EQ(HeaderRows().file_name_row, 2);
  EXPECT_EQ(PageLines(), 0);
  EXPECT_EQ(TheSession().notepad.NNotes, 0);
  EXPECT_FALSE(TheSession().output.file.IsOpen()) << "the output file is closed, its text kept";
  EXPECT_EQ(&Progress(), static_cast<ProgressReporter*>(&ProgressLines()));
}

}  // namespace
