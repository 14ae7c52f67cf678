// How an error travels: the model build refuses a design by an Error and
// prints nothing, so that `kestra make` and the design-file reader get its
// message with no console installed (none is, in the command line's
// process), and the interactive program shows the same error as its halt
// text and ends with its status from the exit-code table.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command/class_set.h"
#include "command/design_file_reader.h"
#include "driver/kestra_main.h"
#include "driver/program_state.h"
#include "output/temp_files.h"
#include "platform/console.h"
#include "settings/environment.h"
#include "test_support.h"
#include "units/progress.h"

using script_key::kCtrlQ;

namespace fs = std::filesystem;

namespace {

// Two within factors of 200 levels with one subject: 40000 scores, which no
// 16-bit model holds. The command line's own check refuses it first; the
// plan below goes around that check to reach the model build.
DesignSettings TooLarge() {
  DesignSettings design;
  design.within = 2;
  design.subjects = 1;
  design.levels = {200, 200};
  return design;
}

class ErrorPathTest : public ::testing::Test {
 protected:
  // The state of a test run (whose reset installs the progress lines of the
  // interactive program), but no console at all.
  void SetUp() override {
    ResetProgramState();
    SetConsole(nullptr);
  }
  void TearDown() override { SetProgressReporter(nullptr); }
  TempDir dir_;
};

TEST_F(ErrorPathTest, AModelTooLargeReachesKestraMakeAsItsMessageWithoutAConsole) {
  ClassSetPlan plan;
  plan.design = TooLarge();
  plan.exercises = {MakeExercise{"", std::array<int, 3>{1, 2, 3}, dir_.Path("out"), false}};
  plan.out = dir_.Path("out");
  const ClassSetResult result = MakeClassSet(plan, nullptr, false);
  EXPECT_EQ(result.code, 1);
  EXPECT_EQ(result.error, "problem is too large!");
  EXPECT_FALSE(fs::exists(plan.out));
  EXPECT_EQ(InstalledConsole(), nullptr);
}

TEST_F(ErrorPathTest, ADesignFileWithEstimatesIsBuiltWithoutAConsole) {
  // The build of a design file's model (to match its estimates) shows no
  // progress and needs no console; a term it does not have is its error.
  const std::string good = dir_.Path("good.toml");
  WriteFile(good,
            "within = 1\nlevels = [3]\n[estimates]\nu = [5]\nA = [1, -1]\nS = { random = 3 }\nAS = "
            "{ random = 2 }\n");
  DesignSettings settings;
  std::string error;
  EXPECT_TRUE(LoadDesignFile(good, settings, error)) << error;
  EXPECT_EQ(error, "");

  const std::string bad = dir_.Path("bad.toml");
  WriteFile(bad, "within = 1\nlevels = [3]\n[estimates]\nB = [1]\n");
  EXPECT_FALSE(LoadDesignFile(bad, settings, error));
  EXPECT_NE(error.find("the design has no term \"B\""), std::string::npos) << error;
}

TEST(ErrorPathSessionTest, TheInteractiveProgramShowsTheModelsRefusalAsItsHaltText) {
  // A design that reaches the model build unchecked: the dialogs pass its
  // counts and levels on, the build refuses it, and the run ends with the
  // halt text below the progress line, status 1, the screen kept and no
  // line for standard error.
  ResetProgramState();
  ScriptedConsole console(kCtrlQ + kCtrlQ);
  SetConsole(&console);
  TempDir dir;
  Env = EnvironmentSettings{};
  Env.RecordDir = dir.Path("no-such-dir");
  const DesignSettings design = TooLarge();
  const RunResult result = RunKestra({}, nullptr, &design);
  SetConsole(nullptr);
  EXPECT_EQ(result.code, 1);
  EXPECT_TRUE(result.keep_screen);
  EXPECT_EQ(result.message, "");
  const std::string screen = console.Text();
  const size_t progress = screen.find("Computing model ..");
  const size_t halt = screen.find("\nSorry!  Halting because problem is too large!\n");
  EXPECT_NE(progress, std::string::npos) << screen;
  EXPECT_NE(halt, std::string::npos) << screen;
  EXPECT_LT(progress, halt) << screen;
}

}  // namespace
