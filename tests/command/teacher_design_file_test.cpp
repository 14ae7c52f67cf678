// The design file of Teacher mode: the action G keeps the data set of the
// editor, `kestra make --design` makes the same data set and key from it, and
// `kestra --design` opens it in the dialogs and the editor again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command/design_file_reader.h"
#include "command/make_run.h"
#include "documents/student_sections.h"
#include "driver/kestra_main.h"
#include "output/temp_files.h"
#include "reports/exercise.h"
#include "reports/raw_data.h"
#include "settings/environment.h"
#include "test_support.h"

using script_key::kCtrlQ;

namespace {

class TeacherDesignFileTest : public ConsoleTest {
 protected:
  RunResult Session(const std::string& keys, const DesignSettings* design = nullptr,
                    std::vector<std::string> words = {}) {
    Keys(keys);
    Env = EnvironmentSettings{};
    Env.Seeds = std::array<int, 3>{1, 2, 3};
    Env.RecordDir = dir_.Path("no-such-dir");
    return RunKestra(words, nullptr, design);
  }
  TempDir dir_;
};

// A within factor A at 3 levels, a between factor B at 2, 3 subjects: u, A,
// B and AB typed, the subject terms drawn with Maxima 3 and 2; one decimal.
const std::string kMadeByHand = "tw1\rb1\rs3\r" + kCtrlQ + "a3\r" + kCtrlQ +
                                "060\r"
                                "14\r-1\r"
                                "22\r"
                                "31\r0\r"
                                "43\r"
                                "52\r" +
                                kCtrlQ + "op1\r" + kCtrlQ;

TEST_F(TeacherDesignFileTest, TheSavedFileMakesTheSameDataSetAndKey) {
  RunResult result = Session(kMadeByHand + "gkept.toml\r" + kCtrlQ + kCtrlQ, nullptr, {"DECOMP-"});
  ASSERT_EQ(result.code, 0) << console().Text();
  // The data set and its key as Teacher mode holds them at the end.
  StringDest key("\r\n");
  WriteSolutionSection(TheExercise(), key);
  StringDest data("\r\n");
  WriteRawData(TheExercise(), data, false);
  EXPECT_EQ(key.Text().find("Decomposition Matrix:"), std::string::npos) << "DECOMP- holds";

  ResetProgramState();
  const MakeRun run = RunMake({"--design", "kept.toml", "--out", "made"});
  ASSERT_EQ(run.code, 0) << run.err << ReadFile("kept.toml");
  EXPECT_EQ(ReadFile("made/key.txt"), key.Text());
  EXPECT_EQ(ReadFile("made/data.txt"), data.Text());
  const std::string file = ReadFile("kept.toml");
  EXPECT_NE(file.find("options = \"MODEL+ ESTEQ+ DECOMP- CORRECTED-\"\r\n"), std::string::npos);
  EXPECT_NE(file.find("decimals = 1\r\n"), std::string::npos);
  EXPECT_NE(file.find("u = [60]\r\nA = [4, -1]\r\nB = [2]\r\nAB = [1, 0]\r\n"), std::string::npos)
      << file;
}

TEST_F(TeacherDesignFileTest, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
  WriteFile("kept.toml", "my notes");
  Session(kMadeByHand + "gkept.toml\r");
  EXPECT_NE(console().Text().find("File kept.toml already exists."), std::string::npos);
  EXPECT_NE(console().Text().find("Overwrite it, Respecify name, or Quit program :"),
            std::string::npos);
  EXPECT_EQ(ReadFile("kept.toml"), "my notes");
  Session(kMadeByHand + "gkept.toml\rrother.toml\r");
  EXPECT_EQ(ReadFile("kept.toml"), "my notes");
  EXPECT_EQ(ReadFile("other.toml").substr(0, 20), "# Kestra design file");
  Session(kMadeByHand + "gkept.toml\ro");
  EXPECT_EQ(ReadFile("kept.toml"), ReadFile("other.toml"));
  EXPECT_NE(
      console().Text().find("Saved; make it again with: kestra make --design kept.toml --out DIR"),
      std::string::npos);
}

// A name that cannot be opened and then Escape at the question for a new
// name: no file, and nothing is said to be saved.
TEST_F(TeacherDesignFileTest, LeavingTheNameQuestionSavesNothing) {
  Session(kMadeByHand + "g\r\x1b");  // the input ends at the menu that comes back
  EXPECT_NE(console().Text().find("Cannot open file \"\": no file name given"), std::string::npos)
      << console().Text();
  EXPECT_EQ(console().Text().find("Saved"), std::string::npos) << console().Text();
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    files.push_back(e.path().filename().string());
  }
  EXPECT_EQ(files, std::vector<std::string>{}) << "no file is made";
}

TEST_F(TeacherDesignFileTest, OpeningAFileShowsItsDesignAndEstimates) {
  Session(kMadeByHand + "gkept.toml\r" + kCtrlQ + kCtrlQ);
  const std::string saved = ReadFile("kept.toml");
  ResetProgramState();
  DesignSettings settings;
  std::string error;
  ASSERT_TRUE(LoadDesignFile("kept.toml", settings, error)) << error;

  // No mode question: the design dialog with the file's counts.
  Session("", &settings);
  EXPECT_EQ(Row(7), "number of Within-Ss factors  = 1");
  EXPECT_EQ(Row(9), "number of Subjects per group = 3");
  Session(kCtrlQ, &settings);
  EXPECT_EQ(Row(7), "Factor A (within) : Levels = 3");
  EXPECT_EQ(Row(8), "Factor B (between): Levels = 2");
  Session(kCtrlQ + kCtrlQ, &settings);
  EXPECT_EQ(Row(9).substr(0, 8), "  0:   u");
  EXPECT_EQ(Row(9).substr(46), "60");
  EXPECT_EQ(Row(10).substr(46), "4 -1");
  // Kept again unchanged, it is the same file.
  Session(kCtrlQ + kCtrlQ + kCtrlQ + "gagain.toml\r" + kCtrlQ + kCtrlQ, &settings);
  EXPECT_EQ(ReadFile("again.toml"), saved);

  // Another design leaves the file's levels and estimates behind.
  Session("w2\r" + kCtrlQ, &settings);
  EXPECT_EQ(Row(7), "Factor A (within) : Levels = 2");
  Session("w2\r" + kCtrlQ + kCtrlQ, &settings);
  EXPECT_EQ(Row(9).substr(46), "0");
}

}  // namespace
