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

// Every part of the interactive session starts afresh, both of its files
// closed with their texts kept: a part that ResetSession forgot would carry
// one test's (or one run's) screen state into the next.
TEST_F(ProgramStateTest, ResetStartsTheWholeSessionAfresh) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  Session& s = TheSession();
  ASSERT_TRUE(s.output.file.Open(dir.Path("out.txt"), TextFile::Mode::kRewrite));
  s.output.file.WriteLn("report");
  s.output.failure_reported = true;
  s.header = ScreenHeaderRows{9, 20, 8};
  s.page_lines = 17;
  s.menu_message = "Saved x.txt.";
  s.term_widths_page = 4;
  ASSERT_TRUE(s.usage_record.Open(dir.Path("record.txt"), TextFile::Mode::kAppend));
  s.usage_record.WriteLn("line");
  s.notepad.NNotes = 1;
  s.notepad.Notes[1] = "* note";
  s.notepad.NoteChar = '#';
  s.notepad.NoteOverflow = true;
  s.editor.page = 3;
  s.editor.num_pages = 5;
  s.editor.first = 21;
  s.editor.last = 30;
  s.editor.keys = "NP";
  ASSERT_TRUE(s.editor.typed.Take(12));

  ResetProgramState();

  EXPECT_FALSE(s.output.file.IsOpen());
  EXPECT_FALSE(OutputFileIsOpen());
  EXPECT_FALSE(s.output.failure_reported);
  EXPECT_EQ(ReadFile(dir.Path("out.txt")), "report\r\n");
  EXPECT_EQ(s.header.top_row, 3);
  EXPECT_EQ(s.header.file_name_column, 14);
  EXPECT_EQ(s.header.file_name_row, 2);
  EXPECT_EQ(s.page_lines, 0);
  EXPECT_EQ(s.menu_message, "");
  EXPECT_EQ(s.term_widths_page, 1);
  EXPECT_FALSE(s.usage_record.IsOpen());
  EXPECT_EQ(ReadFile(dir.Path("record.txt")), "line\r\n");
  EXPECT_EQ(s.notepad.NNotes, 0);
  EXPECT_EQ(s.notepad.Notes[1], "");
  EXPECT_EQ(s.notepad.NoteChar, '*');
  EXPECT_FALSE(s.notepad.NoteOverflow);
  EXPECT_EQ(s.editor.page, 1);
  EXPECT_EQ(s.editor.num_pages, 1);
  EXPECT_EQ(s.editor.first, 1);
  EXPECT_EQ(s.editor.last, 1);
  EXPECT_EQ(s.editor.keys, "");
  EXPECT_TRUE(s.editor.typed.Empty());
}

}  // namespace
