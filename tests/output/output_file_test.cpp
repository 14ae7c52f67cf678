// The output file over a session: opening with notes, report copies, closing,
// reopening with "+" (the notepad is written again), and write failures.
#include "output/output_file.h"

#include <gtest/gtest.h>

#include "output/temp_files.h"
#include "settings/run_settings.h"
#include "test_support.h"
#include "units/session.h"
#include "units/unotepad.h"

using script_key::kEsc;

class OutputFileTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ::Run.TeacherMode = true;
    ASSERT_TRUE(dir.Ok());
  }
  TempDir dir;
};

TEST_F(OutputFileTest, SessionWithTwoOpeningsCollectsNotesAndReports) {
  const std::string name = dir.Path("out.txt");
  Keys(name + "\rfirst data set\r" + kEsc);
  OpenOutputFile(Out, ::Run);
  ASSERT_TRUE(TheSession().output.file.IsOpen());
  // The settings screen is drawn again at the end.
  EXPECT_EQ(Row(5), "OUTPUT OPTION:          CURRENT SETTING:");
  EXPECT_EQ(ReadFile(name), "* first data set\r\n ") << "the notes are on disk at once";

  // A report whose file copy begins with an empty line, flushed after it.
  TheSession().output.file.LineEnd();
  TheSession().output.file.WriteLn("MODEL");
  FlushOutputFile();
  EXPECT_EQ(ReadFile(name), "* first data set\r\n \r\nMODEL\r\n");
  CloseOutputFile();
  EXPECT_FALSE(TheSession().output.file.IsOpen());

  // Reopened for appending: every note of the run comes again, in order.
  Keys("+" + name + "\r\rsecond\r" + kEsc);
  OpenOutputFile(Out, ::Run);
  TheSession().output.file.WriteLn("RAW");
  CloseOutputFile();
  EXPECT_EQ(ReadFile(name),
            "* first data set\r\n \r\nMODEL\r\n"
            "* first data set\r\n*\r\n* second\r\n RAW\r\n");
  EXPECT_EQ(TheSession().notepad.NNotes, 3);
}

TEST_F(OutputFileTest, WithoutNotesTheBlankIsTheFirstCharacter) {
  const std::string name = dir.Path("empty.txt");
  Keys(name + "\r" + kEsc);
  OpenOutputFile(Out, ::Run);
  TheSession().output.file.WriteLn("Factor list");
  CloseOutputFileAtExit();
  EXPECT_FALSE(TheSession().output.file.IsOpen());
  EXPECT_EQ(ReadFile(name), " Factor list\r\n");
}

TEST_F(OutputFileTest, FailedWritesAreReportedOnceAndAgainAtClose) {
  Keys("!/dev/full\r" + kEsc);
  OpenOutputFile(Out, ::Run);
  ASSERT_TRUE(TheSession().output.file.IsOpen());
  console().GotoXY(1, 20);
  TheSession().output.file.WriteLn("ANOVA table");
  FlushOutputFile();
  EXPECT_EQ(Row(20), "Cannot write output file \"/dev/full\": No space left on device");
  FlushOutputFile();
  EXPECT_EQ(Row(21), "") << "reported once";
  CloseOutputFile();
  EXPECT_EQ(Row(21), "Output file \"/dev/full\" is incomplete: No space left on device");
  EXPECT_FALSE(TheSession().output.file.IsOpen());
}

TEST_F(OutputFileTest, ClosingAGoodFileSaysNothing) {
  Keys(dir.Path("ok.txt") + "\r" + kEsc);
  OpenOutputFile(Out, ::Run);
  console().GotoXY(1, 20);
  CloseOutputFile();
  EXPECT_EQ(Row(20), "");
  EXPECT_EQ(console().WhereY(), 20);
}
