// Data sets whose scores or components leave the 16-bit range: refused with
// a message in both modes, never stored wrapped. Teacher mode goes back to
// the editor with the estimates as typed; Student mode goes back to the
// design. The random values of Student mode stay within -19..20 (and 51..100
// for the grand mean), so a component leaves the range only when the values
// come out the same at every draw: the seeds 0,0,0, which the tests set.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "faults/fault_session.h"
#include "model/model_state.h"
#include "output/temp_files.h"
#include "settings/environment.h"
#include "test_support.h"

using script_key::kCtrlQ;

namespace {

class SixteenBitTest : public ConsoleTest {
 protected:
  bool ScreenHas(const std::string& row_text) const {
    for (int r = 1; r <= 25; ++r) {
      if (Row(r) == row_text) return true;
    }
    return false;
  }
  TempDir dir_;
};

// u = 30000 and A = 20000: the score at level 1 is 50000.
const std::string kTooLarge =
    "t"
    "w1\r" +
    kCtrlQ + kCtrlQ +
    "030000\r"
    "120000\r" +
    kCtrlQ;

TEST_F(SixteenBitTest, TeacherEstimatesTooLargeAreToldAndKeptInTheEditor) {
  Keys(kTooLarge);
  RunResult at_pause = RunWholeProgram({1, 2, 3}, dir_.Absolute());
  EXPECT_EQ(at_pause.code, 1);  // the input ends at the pause
  EXPECT_TRUE(ScreenHas("The scores of this data set do not fit in the range -32768 to 32767."))
      << console().Text();
  EXPECT_TRUE(ScreenHas("Please choose smaller estimates.")) << console().Text();
  EXPECT_TRUE(ScreenHas("Type space to continue :")) << console().Text();
  EXPECT_FALSE(Model.DataReady);

  // After the space: the editor, showing the estimates as they were typed.
  ResetProgramState();
  Keys(kTooLarge + " ");
  RunResult in_editor = RunWholeProgram({1, 2, 3}, dir_.Absolute());
  EXPECT_EQ(in_editor.code, 1);
  EXPECT_EQ(Row(5).substr(0, 39), "Specification of Terms in Linear Model:");
  EXPECT_EQ(Row(9).substr(0, 9), "  0:   u ");
  EXPECT_EQ(Row(9).substr(46), "30000");
  EXPECT_EQ(Row(10).substr(46), "20000");
  EXPECT_EQ(Model.Estimates[1], 30000);
  EXPECT_EQ(Model.Estimates[2], 20000);
  EXPECT_FALSE(Model.DataReady);
}

// Two between factors of 43 levels and one subject per group: with every
// effect at -19 the AB component of the last cell of both is the sum of all
// 42 x 42 AB values, -33516.
TEST_F(SixteenBitTest, StudentDataSetOutOfRangeGoesBackToTheDesign) {
  const std::string refused =
      "s"
      "b2\rs1\r" +
      kCtrlQ + "a43\rb43\r" + kCtrlQ;
  Keys(refused);
  RunResult at_pause = RunWholeProgram({0, 0, 0}, dir_.Absolute());
  EXPECT_EQ(at_pause.code, 1);
  EXPECT_TRUE(ScreenHas("The scores of this data set do not fit in the range -32768 to 32767."))
      << console().Text();
  EXPECT_TRUE(ScreenHas("Please choose a design with fewer levels or factors."))
      << console().Text();
  EXPECT_FALSE(Model.DataReady);

  // The space leads to the design dialog with the design kept; the levels
  // start at 2 again, that data set fits, and the run ends normally.
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Absolute())) {
    std::filesystem::remove(entry.path());
  }
  ResetProgramState();
  Keys(refused + " " + kCtrlQ + kCtrlQ + kCtrlQ + "n");
  RunResult done = RunWholeProgram({0, 0, 0}, dir_.Absolute());
  EXPECT_EQ(done.code, 0) << console().Text();
  EXPECT_EQ(console().KeysLeft(), 0u);
  EXPECT_EQ(Model.NumBetween, 2);
  EXPECT_EQ(Model.SubjectsPerGroup, 1);
  EXPECT_EQ(Model.NumObs, 4);
  EXPECT_TRUE(Model.DataReady);
  // The usage record holds the line of the accepted data set only.
  std::vector<std::string> records;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Absolute())) {
    records.push_back(ReadFile(entry.path().string()));
  }
  ASSERT_EQ(records.size(), 1u);
  size_t lines = 0;
  for (char c : records[0]) lines += c == '\n' ? 1 : 0;
  EXPECT_EQ(lines, 1u) << records[0];
}

TEST(SeedSettingTest, EveryValueOfTheRangeIsTakenAllZeroIncluded) {
  // All three at 0 makes every draw the same, but it is a value of the
  // setting's range, and a user who sets it gets what it gives.
  std::array<int, 3> seeds{};
  std::string error;
  EXPECT_TRUE(ParseSeedSetting(" 0 , 0 , 0 ", seeds, error)) << error;
  EXPECT_EQ(seeds, (std::array<int, 3>{0, 0, 0}));
  EXPECT_TRUE(ParseSeedSetting("0,29999,1", seeds, error)) << error;
  EXPECT_EQ(seeds, (std::array<int, 3>{0, 29999, 1}));
}

}  // namespace
