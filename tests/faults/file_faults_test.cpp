// Files that cannot be written: a folder that does not exist, a name below a
// regular file, and a full device, for the Teacher output
// file, the Student save file and both exports. Each fault is told in one
// line with its reason, is never reported as success, loses nothing written
// before, and the program goes on (asking again for a name where it opens).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "faults/fault_session.h"
#include "output/output_file.h"
#include "output/temp_files.h"
#include "teacher_keys.h"
#include "test_support.h"
#include "units/session.h"

using script_key::kCtrlQ;
using script_key::kEsc;

namespace {

// Teacher mode at the action menu (the worked example).
const std::string kTeacherMenu = teacher_keys::kMenu;
// Student mode at the menu: no factors, 3 subjects.
const std::string kStudentMenu = "s" + kCtrlQ + kCtrlQ;
// The scores of the Teacher data set in observation order.
const std::string kTabFile = "52\t44\r\n52\t44\r\n54\t50\r\n54\t50\r\n";
const std::string kWyrFile = "  2 2 1\r\n 52\r\n 44\r\n 52\r\n 44\r\n 54\r\n 50\r\n 54\r\n 50\r\n";

// One of the four places where the user names a file to be written.
struct Destination {
  const char* what;
  std::string to_prompt;     ///< keys up to the first name prompt
  const char* open_refusal;  ///< the start of the line that tells an open failure
  const char* again_prompt;  ///< the prompt that asks again
  std::string finish;        ///< keys after a good name, to a normal end
  std::string good_start;    ///< what the good file begins with
  std::string after_leave;   ///< keys after leaving the name prompt, to a normal end
  const char* menu_again;    ///< the menu prompt that comes back after leaving
};

std::vector<Destination> Destinations() {
  return {
      {"Teacher output file", kTeacherMenu + "of", "Cannot open file \"",
       "Enter new output file name, including extension:",
       "note\r" + kEsc + kCtrlQ + "a " + kCtrlQ + kCtrlQ, "* note\r\n \r\nANOVA Table:\r\n",
       kCtrlQ + kCtrlQ + kCtrlQ, "Type capital letter to select option to be changed"},
      {"Student save file", kStudentMenu + "f", "Cannot open file \"",
       "Enter new output file name, including extension:", kCtrlQ + "n",
       "**************** PROBLEM: ****************\r\n", kCtrlQ + "n",
       "Type P,S, or F to display Problem or Solution"},
      {"tab-delimited export", kTeacherMenu + "it", "Cannot create file \"",
       "Name of tab-delimited data file:", kCtrlQ + kCtrlQ, kTabFile, kCtrlQ + kCtrlQ,
       "to select an action, type its capitalized letter"},
      {"analysis-program export", kTeacherMenu + "iw", "Cannot create file \"",
       "Name of WYR input file:", kEsc + kCtrlQ + kCtrlQ, kWyrFile, kCtrlQ + kCtrlQ,
       "to select an action, type its capitalized letter"},
  };
}

struct BadName {
  const char* name;
  const char* reason;
};

const BadName kBadNames[] = {
    {"nodir/out.txt", "No such file or directory"},
    {"plain.txt/out.txt", "Not a directory"},
};

class FileFaultsTest : public ConsoleTest {
 protected:
  RunResult Session(const std::string& keys) {
    ResetProgramState();
    Keys(keys);
    return RunWholeProgram({1, 2, 3}, dir_.Absolute() + "/no-record-dir");
  }
  // The screen rows that hold text.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int r = 1; r <= 25; ++r) rows.push_back(Row(r));
    return rows;
  }
  int RowsStartingWith(const std::string& start) const {
    int n = 0;
    for (const auto& row : Rows()) n += row.rfind(start, 0) == 0 ? 1 : 0;
    return n;
  }
  // The last screen row that holds the text (0 when none does).
  int LastRowWith(const std::string& text) const {
    int last = 0;
    for (int r = 1; r <= 25; ++r) {
      if (Row(r).find(text) != std::string::npos) last = r;
    }
    return last;
  }
  int RowsEqualTo(const std::string& text) const {
    int n = 0;
    for (const auto& row : Rows()) n += row == text ? 1 : 0;
    return n;
  }
  TempDir dir_;
};

TEST_F(FileFaultsTest, ANameThatCannotBeOpenedIsToldAndAskedAgain) {
  ASSERT_TRUE(dir_.Ok());
  WriteFile("plain.txt", "a regular file\r\n");
  for (const Destination& d : Destinations()) {
    for (const BadName& bad : kBadNames) {
      SCOPED_TRACE(std::string(d.what) + ", name \"" + bad.name + "\"");
      // Stopped at the prompt that asks again: the reason stands above it.
      RunResult stopped = Session(d.to_prompt + bad.name + "\r");
      EXPECT_EQ(stopped.code, 1);
      const std::string told = std::string(d.open_refusal) + bad.name + "\": " + bad.reason;
      EXPECT_EQ(RowsStartingWith(told), 1) << console().Text();
      EXPECT_NE(console().Text().find(d.again_prompt), std::string::npos) << console().Text();
      EXPECT_EQ(console().Text().find("Writing file ..."), std::string::npos);

      // A good name then: the run goes on to its normal end.
      RunResult done = Session(d.to_prompt + bad.name +
                               "\r"
                               "good.txt\r" +
                               d.finish);
      EXPECT_EQ(done.code, 0) << console().Text();
      EXPECT_EQ(done.message, "");
      EXPECT_EQ(console().KeysLeft(), 0u);
      const std::string text = ReadFile("good.txt");
      EXPECT_EQ(text.substr(0, d.good_start.size()), d.good_start);
      EXPECT_EQ(ReadFile("plain.txt"), "a regular file\r\n");
      std::filesystem::remove("good.txt");
    }
  }
}

// Escape or an empty name at a name prompt, also at the prompt that asks
// again after a failure, goes back to the menu the prompt came from: nothing
// is written, nothing is opened, and the run goes on to its normal end.
TEST_F(FileFaultsTest, EscapeOrAnEmptyNameLeavesTheNamePrompt) {
  ASSERT_TRUE(dir_.Ok());
  WriteFile("plain.txt", "a regular file\r\n");
  const std::string leaves[] = {"\r", kEsc, "typed" + kEsc, "nodir/x\r\r", "nodir/x\r" + kEsc};
  for (const Destination& d : Destinations()) {
    for (const std::string& leave : leaves) {
      SCOPED_TRACE(std::string(d.what) + ", keys \"" + leave + "\"");
      RunResult result = Session(d.to_prompt + leave + d.after_leave);
      EXPECT_EQ(result.code, 0) << console().Text();
      EXPECT_EQ(console().KeysLeft(), 0u);
      EXPECT_FALSE(TheSession().output.file.IsOpen());
      std::vector<std::string> files;
      for (const auto& e : std::filesystem::directory_iterator(".")) {
        files.push_back(e.path().filename().string());
      }
      EXPECT_EQ(files, std::vector<std::string>{"plain.txt"});
      // Stopped after leaving: the menu of the prompt is asked again below
      // every name prompt still on the screen.
      Session(d.to_prompt + leave);
      int prompt_row = 0;
      for (const char* prompt :
           {"Enter output file name:", "Name of output file:", "Name of tab-delimited data file:",
            "Name of WYR input file:", "Enter new output file name"}) {
        prompt_row = std::max(prompt_row, LastRowWith(prompt));
      }
      EXPECT_GT(LastRowWith(d.menu_again), prompt_row) << console().Text();
      EXPECT_EQ(console().Text().find("no file name given"), std::string::npos);
    }
  }
  // Escape at the format question of the exports goes back to the menu too.
  RunResult result = Session(kTeacherMenu + "i" + kEsc + kCtrlQ + kCtrlQ);
  EXPECT_EQ(result.code, 0) << console().Text();
  EXPECT_EQ(console().KeysLeft(), 0u);
}

// A device that takes nothing: the open succeeds, every write fails.
TEST_F(FileFaultsTest, AFullDeviceIsToldAndNeverTakenForSuccess) {
  struct Case {
    const char* what;
    std::string keys;  ///< stop at a prompt after the failure was told
    const char* told;  ///< the one line that tells it
  };
  const std::vector<Case> cases = {
      {"Teacher output file, told when the file is opened",
       kTeacherMenu +
           "of"
           "/dev/full\r"
           "o" +
           kEsc,
       "Cannot write output file \"/dev/full\": No space left on device"},
      {"Teacher output file, closed with F",
       kTeacherMenu +
           "of"
           "/dev/full\r"
           "o" +
           kEsc + "f",
       "Output file \"/dev/full\" is incomplete: No space left on device"},
      {"Student save file",
       kStudentMenu + "f"
                      "/dev/full\r"
                      "o",
       "Could not write file /dev/full: No space left on device"},
      {"tab-delimited export",
       kTeacherMenu + "it"
                      "/dev/full\r",
       "Writing file \"/dev/full\" failed: No space left on device"},
      {"analysis-program export",
       kTeacherMenu +
           "iw"
           "/dev/full\r"
           "a note\r" +
           kEsc,
       "Writing file \"/dev/full\" failed: No space left on device"},
      {"design file", kTeacherMenu + "g/dev/full\ro",
       "Writing file \"/dev/full\" failed: No space left on device"},
  };
  std::vector<Case> all = cases;
  // Every form of the data export, after the question about the existing
  // file (Overwrite).
  for (const char* form : {"l", "w", "s", "a", "m"}) {
    all.push_back({form, kTeacherMenu + "x" + form + "/dev/full\ro",
                   "Writing file \"/dev/full\" failed: No space left on device"});
  }
  for (const Case& c : all) {
    SCOPED_TRACE(c.what);
    RunResult result = Session(c.keys);
    EXPECT_EQ(result.code, 1);  // the input ends at the prompt that follows
    EXPECT_EQ(RowsEqualTo(c.told), 1) << console().Text();
    EXPECT_EQ(console().Text().find("Saved"), std::string::npos) << console().Text();
  }
}

// The fault of one file leaves the open output file and what it holds alone:
// after two failed exports the next report still reaches it.
TEST_F(FileFaultsTest, FailedExportsLeaveTheOutputFileWhole) {
  ASSERT_TRUE(dir_.Ok());
  const std::string keys = kTeacherMenu +
                           "of"
                           "out.txt\r"
                           "note\r" +
                           kEsc + kCtrlQ + "a " +
                           "it"
                           "nodir/d.tab\r"
                           "/dev/full\r"
                           "iw"
                           "/dev/full\r" +
                           kEsc + "r " + kCtrlQ + kCtrlQ;
  RunResult result = Session(keys);
  EXPECT_EQ(result.code, 0) << console().Text();
  EXPECT_EQ(result.message, "");
  const std::string text = ReadFile("out.txt");
  EXPECT_EQ(text.substr(0, 8), "* note\r\n");
  const size_t anova = text.find("\r\nANOVA Table:\r\n");
  const size_t raw = text.find("Group B1:\r\n");
  EXPECT_NE(anova, std::string::npos) << text;
  EXPECT_NE(raw, std::string::npos) << text;
  EXPECT_LT(anova, raw);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

// An export under the name of the open output file would truncate it under
// the reports it holds, and the next report would land after a hole of zero
// bytes. It is refused like any name that cannot be created.
TEST_F(FileFaultsTest, AnExportNeverReplacesTheOpenOutputFile) {
  ASSERT_TRUE(dir_.Ok());
  for (const char* format : {"t", "w"}) {
    SCOPED_TRACE(format);
    const std::string keys = kTeacherMenu +
                             "of"
                             "out.txt\r"
                             "note\r" +
                             kEsc + kCtrlQ + "a " + "i" + format +
                             "./out.txt\r"
                             "data.txt\r" +
                             (format[0] == 'w' ? kEsc : "") + "r " + kCtrlQ + kCtrlQ;
    RunResult result = Session(keys);
    EXPECT_EQ(result.code, 0) << console().Text();
    const std::string text = ReadFile("out.txt");
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(text.substr(0, 8), "* note\r\n");
    EXPECT_NE(text.find("\r\nANOVA Table:\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Group B1:\r\n"), std::string::npos) << text;
    EXPECT_NE(ReadFile("data.txt").find("52"), std::string::npos);
    std::filesystem::remove("out.txt");
    std::filesystem::remove("data.txt");
    // Stopped at the prompt that asks again: the refusal stands above it.
    Session(kTeacherMenu +
            "of"
            "out.txt\r" +
            kEsc + kCtrlQ + "i" + format + "./out.txt\r");
    EXPECT_EQ(RowsEqualTo("Cannot create file \"./out.txt\": it is the open output file"), 1)
        << console().Text();
    std::filesystem::remove("out.txt");
  }
}

// An output file that failed and is still open at the end: the exit says so
// on standard error instead of passing it over.
TEST_F(FileFaultsTest, AFailedOutputFileStillOpenAtTheEndIsToldAtExit) {
  RunResult result = Session(kTeacherMenu +
                             "of"
                             "/dev/full\r"
                             "o" +
                             kEsc + kCtrlQ + "a " + kCtrlQ + kCtrlQ);
  EXPECT_EQ(result.message,
            "kestra: output file \"/dev/full\" is incomplete: No space left on device");
  EXPECT_FALSE(TheSession().output.file.IsOpen());
}

}  // namespace
