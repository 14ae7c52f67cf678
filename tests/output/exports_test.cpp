// The data exports: whole files byte for byte (CR LF, tabs, the notepad and
// the header line), progress dots, and names or disks that fail.
#include "output/exports.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/data_set.h"
#include "model/model_fixture.h"
#include "output/temp_files.h"
#include "settings/output_settings.h"
#include "test_support.h"
#include "units/unotepad.h"

using script_key::kEsc;

// Each test builds a design with scores, scripts the typed answers with Keys, runs an export and
// compares the file's bytes and the screen rows. Keys has to come before the export that reads
// them.
class ExportsTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ASSERT_TRUE(dir.Ok());
  }
  // Builds the design and puts the scores into the data decomposition.
  void Design(int16_t W, int16_t B, int16_t S, const std::vector<int16_t>& levels,
              const std::vector<int>& scores) {
    BuildDesign(W, B, S, levels);
    // Stops a wrong score list before the loop reads past its end. The scores are listed from 0,
    // the model's observations from 1.
    ASSERT_EQ(static_cast<size_t>(Model.NumObs), scores.size());
    for (int32_t obs = 1; obs <= Model.NumObs; ++obs)
      Model.Scores[obs] = static_cast<int16_t>(scores[static_cast<size_t>(obs - 1)]);
  }
  TempDir dir;
};

// The within factor varies fastest: each tab-delimited line is one subject with its 2 scores, so 8
// scores give 4 lines. The other format puts one score on a line, each after a blank.
TEST_F(ExportsTest, WorkedExampleInBothFormats) {
  // A within (2 levels), B between (2 levels), 2 subjects per group.
  Design(1, 1, 2, {2, 2}, {55, 45, 49, 43, 55, 51, 53, 49});

  const std::string tab = dir.Path("data.tab");
  Keys(tab + "\r");
  // Inside a test body plain Run would find GoogleTest's own Test::Run, so the global needs the
  // leading colons.
  WriteTabDelimitedFile(Model, ::Run);
  EXPECT_EQ(ReadFile(tab), "55\t45\r\n49\t43\r\n55\t51\r\n53\t49\r\n");
  EXPECT_EQ(Row(1), "Name of tab-delimited data file: " + tab);
  EXPECT_EQ(Row(2), "Writing file ...");
  EXPECT_EQ(console().WhereY(), 3);

  const std::string wyr = dir.Path("data.wyr");
  Keys(wyr + "\rfirst data set\r" + kEsc);
  WriteAnalysisInputFile(Model);
  EXPECT_EQ(
      ReadFile(wyr),
      "* first data set\r\n  2 2 1\r\n 55\r\n 45\r\n 49\r\n 43\r\n 55\r\n 51\r\n 53\r\n 49\r\n");
  EXPECT_EQ(Row(1), "Name of WYR input file: " + wyr);
  EXPECT_EQ(Row(3), "Enter notepad lines: Hit ESC at start of line to quit:");
  EXPECT_EQ(Row(4), "first data set");
  EXPECT_EQ(Row(5), "Writing file ...");

  // A later file begins with every note of the run.
  Keys(wyr + "\rsecond\r" + kEsc);
  WriteAnalysisInputFile(Model);
  // The 37 characters are the two notes and the header line with their line ends: 18 + 10 + 9.
  EXPECT_EQ(ReadFile(wyr).substr(0, 37), "* first data set\r\n* second\r\n  2 2 1\r\n");
}

// Covers both ends of the 16-bit range. With no notes the header is the file's first line.
TEST_F(ExportsTest, NoBetweenFactorsNegativeScoresAndAnEmptyNotepad) {
  // A within (3 levels), no between factors, 2 subjects.
  Design(1, 0, 2, {3}, {12, -3, 0, -32768, 32767, 7});
  const std::string tab = dir.Path("neg.tab");
  Keys(tab + "\r");
  WriteTabDelimitedFile(Model, ::Run);
  EXPECT_EQ(ReadFile(tab), "12\t-3\t0\r\n-32768\t32767\t7\r\n");

  const std::string wyr = dir.Path("neg.wyr");
  Keys(wyr + "\r" + kEsc);
  WriteAnalysisInputFile(Model);
  EXPECT_EQ(ReadFile(wyr), "  1 3 1\r\n 12\r\n -3\r\n 0\r\n -32768\r\n 32767\r\n 7\r\n");
}

// One within cell means one score per subject, so no tabs appear.
TEST_F(ExportsTest, OneScorePerLineWithoutWithinFactors) {
  Design(0, 1, 2, {2}, {5, 6, 7, 8});
  const std::string tab = dir.Path("b.tab");
  Keys(tab + "\r");
  WriteTabDelimitedFile(Model, ::Run);
  EXPECT_EQ(ReadFile(tab), "5\r\n6\r\n7\r\n8\r\n");
}

// The text has three dots of its own, and each full 50 scores adds one: N = 99 gives 3 + 1 = 4.
TEST_F(ExportsTest, AProgressDotAfterEvery50Scores) {
  struct Case {
    int16_t within_levels;  // one within factor, no between factor: N = levels x subjects
    int16_t subjects;
    std::string progress;
  };
  const Case cases[] = {
      {2, 50, "Writing file ....."},  // N = 100: two dots
      {7, 7, "Writing file ..."},     // N = 49: none
      {2, 25, "Writing file ...."},   // N = 50: one
      {3, 33, "Writing file ...."},   // N = 99: one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    // Clears the previous case's model before the next design is built.
    InitModelState();
    const auto n = static_cast<size_t>(c.within_levels * c.subjects);
    Design(1, 0, c.subjects, {c.within_levels}, std::vector<int>(n, 1));
    Keys(dir.Path("dots") + "\r");
    WriteTabDelimitedFile(Model, ::Run);
    EXPECT_EQ(Row(2), c.progress);
    Keys(dir.Path("dots") + "\r" + kEsc);
    WriteAnalysisInputFile(Model);
    // The notepad question moves the progress line down from row 2 to row 4; a typed note would
    // take one more row.
    EXPECT_EQ(Row(4), c.progress);
  }
}

// The old content is longer than the new 10 bytes, so a file that was overwritten but not cut
// would keep a tail.
TEST_F(ExportsTest, AnExistingFileIsReplacedWithoutAQuestion) {
  Design(1, 0, 2, {2}, {1, 2, 3, 4});
  const std::string tab = dir.Path("old.tab");
  WriteFile(tab, "older and longer content\r\n");
  Keys(tab + "\r");
  WriteTabDelimitedFile(Model, ::Run);
  EXPECT_EQ(ReadFile(tab), "1\t2\r\n3\t4\r\n");
}

// The directory m does not exist, so creating the file fails; the message takes row 2 and the
// question comes again on row 3.
TEST_F(ExportsTest, NamesThatCannotBeCreatedAreAskedAgain) {
  Design(1, 0, 2, {2}, {1, 2, 3, 4});
  const std::string good = dir.Path("good.tab");
  Keys(dir.Path("m/x") + "\r" + good + "\r");
  WriteTabDelimitedFile(Model, ::Run);
  EXPECT_EQ(Row(2), "Cannot create file \"" + dir.Path("m/x") + "\": No such file or directory");
  EXPECT_EQ(Row(3), "Name of tab-delimited data file: " + good);
  EXPECT_EQ(Row(4), "Writing file ...");
  EXPECT_EQ(ReadFile(good), "1\t2\r\n3\t4\r\n");
}

// Three ways to give no name: Enter alone, ESC at once, and ESC after part of a name. The last
// must drop the typed text.
TEST_F(ExportsTest, AnEmptyNameOrEscapeWritesNothing) {
  Design(1, 0, 2, {2}, {1, 2, 3, 4});
  for (const std::string& keys : {std::string("\r"), kEsc, "d.tab" + kEsc}) {
    Keys(keys);
    WriteTabDelimitedFile(Model, ::Run);
    EXPECT_EQ(console().KeysLeft(), 0u);
    Keys(keys);
    WriteAnalysisInputFile(Model);  // no notepad question follows
    EXPECT_EQ(console().KeysLeft(), 0u);
    EXPECT_EQ(console().Text().find("Writing file"), std::string::npos);
  }
  // d.tab has no directory, so a file created by mistake would land in the working directory,
  // which must be empty beforehand.
  EXPECT_TRUE(std::filesystem::is_empty("."));
}

// On Linux /dev/full opens normally but refuses written data with "no space left", so the failure
// has to be noticed while writing or closing, not when the file is created.
TEST_F(ExportsTest, AFullDiskIsReportedNotTakenForSuccess) {
  Design(1, 0, 2, {2}, {1, 2, 3, 4});
  for (bool wyr : {false, true}) {
    SCOPED_TRACE(wyr);
    Keys(std::string("/dev/full\r") + (wyr ? kEsc : ""));
    wyr ? WriteAnalysisInputFile(Model) : WriteTabDelimitedFile(Model, ::Run);
    // The failure follows the progress line, which is on row 2 for the tab format and row 4 after
    // the notepad question.
    const int row = wyr ? 5 : 3;
    EXPECT_EQ(Row(row), "Writing file \"/dev/full\" failed: No space left on device");
  }
}

// Scores are stored as whole numbers. Applying the divisor of 100 would turn 5075 into 50.75, but
// the export must ignore the display settings.
TEST_F(ExportsTest, ScoresAreWrittenAsStoredWhateverTheDecimalPlaces) {
  Design(1, 0, 2, {2}, {5075, -125, 1, 0});
  Out.DecimalPlaces = 2;
  Out.ValueDivisor = 100.0;
  const std::string tab = dir.Path("dp.tab");
  Keys(tab + "\r");
  WriteTabDelimitedFile(Model, ::Run);
  EXPECT_EQ(ReadFile(tab), "5075\t-125\r\n1\t0\r\n");
}
