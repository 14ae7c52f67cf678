// End of input at every kind of prompt of a whole run on the scripted
// console: the run must end with code 1 and a message, never loop waiting
// for a key, and an output file opened earlier must be closed holding
// everything written to it before.
#include <gtest/gtest.h>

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

// What the output file must hold when the run has ended.
enum class FileHolds {
  kNoFile,      ///< no output file was ever opened
  kEmpty,       ///< opened, nothing written yet (the notes were being typed)
  kNotes,       ///< the note and the blank after it
  kNotesAnova,  ///< the note, then the whole ANOVA table
};

struct Case {
  const char* prompt;     ///< the prompt the keys stop at
  std::string keys;       ///< every key typed before the input ends
  const char* on_screen;  ///< a text only that prompt shows
  FileHolds file;
};

// Teacher mode (the worked example) at the levels dialog, the editor and the
// action menu.
const std::string kTeacherDesign = teacher_keys::kDesign;
const std::string kTeacherLevels = teacher_keys::kLevels;
const std::string kTeacherMenu = teacher_keys::kMenu;
// The options dialog after the output file out.txt was opened with one note.
const std::string kFileOpen = kTeacherMenu +
                              "of"
                              "out.txt\r"
                              "first note\r" +
                              kEsc;
// The ANOVA table written to the screen and the file; after the pause the
// menu comes back.
const std::string kMenuAfterReport = kFileOpen + kCtrlQ + "a ";
// Student mode, the default design (no factors, 3 subjects), at the menu.
const std::string kStudentMenu = "s" + kCtrlQ + kCtrlQ;

const std::string kNote = "* first note\r\n ";

std::vector<Case> Cases() {
  return {
      {"mode choice", "", "or Q to quit :", FileHolds::kNoFile},
      {"mode choice after an illegal key", "x", "or Q to quit :", FileHolds::kNoFile},
      {"design dialog key", "t", "or Ctrl-Q to proceed:", FileHolds::kNoFile},
      {"design integer field, nothing typed", "tw",
       "number of Within-Ss factors  =", FileHolds::kNoFile},
      {"design integer field, half typed", "tw1", "number of Within-Ss factors  = 1",
       FileHolds::kNoFile},
      {"design integer field after an illegal integer", "twx\r", "Illegal integer",
       FileHolds::kNoFile},
      {"levels dialog key", kTeacherDesign, "Levels Specifications:", FileHolds::kNoFile},
      {"levels integer field", kTeacherDesign + "a", "Levels Specifications:", FileHolds::kNoFile},
      {"estimate editor key", kTeacherLevels, "type Ctrl-Q to proceed:", FileHolds::kNoFile},
      {"typed estimate", kTeacherLevels + "0", "\nu:", FileHolds::kNoFile},
      {"typed estimate, half typed", kTeacherLevels + "05", "\nu: 5", FileHolds::kNoFile},
      {"random estimates Maximum", kTeacherLevels + "4", "\nMaximum:", FileHolds::kNoFile},
      {"refused data set pause",
       "t"
       "w1\r" +
           kCtrlQ + kCtrlQ +
           "030000\r"
           "120000\r" +
           kCtrlQ,
       "Type space to continue", FileHolds::kNoFile},
      {"Teacher menu", kTeacherMenu, "or Ctrl-Q to proceed :", FileHolds::kNoFile},
      {"options dialog", kTeacherMenu + "o", "OUTPUT OPTION:", FileHolds::kNoFile},
      {"decimal places field", kTeacherMenu + "op", "OUTPUT OPTION:", FileHolds::kNoFile},
      {"output file name line", kTeacherMenu + "of", "Name of output file:", FileHolds::kNoFile},
      {"output file name, half typed", kTeacherMenu + "ofout", "Name of output file: out",
       FileHolds::kNoFile},
      {"notepad line, first key",
       kTeacherMenu + "of"
                      "out.txt\r",
       "Hit ESC at start of line", FileHolds::kEmpty},
      {"notepad line, rest of the line",
       kTeacherMenu + "of"
                      "out.txt\r"
                      "fir",
       "Hit ESC at start of line", FileHolds::kEmpty},
      {"options dialog, file open", kFileOpen, "Disk File is Open", FileHolds::kNotes},
      {"widths dialog", kFileOpen + "w", "Specification of Widths", FileHolds::kNotes},
      {"width field", kFileOpen + "w0", "Specification of Widths", FileHolds::kNotes},
      {"pause after a long report", kMenuAfterReport + "e", "Type space to continue",
       FileHolds::kNotesAnova},
      {"Teacher menu, file open", kMenuAfterReport,
       "or Ctrl-Q to proceed :", FileHolds::kNotesAnova},
      {"notepad action, first key", kMenuAfterReport + "n", "Hit ESC at start of line",
       FileHolds::kNotesAnova},
      {"notepad action, rest of the line", kMenuAfterReport + "nhalf a li",
       "Hit ESC at start of line", FileHolds::kNotesAnova},
      {"export format question", kMenuAfterReport + "i",
       "Tab-delimited or Wyr format :", FileHolds::kNotesAnova},
      {"tab-delimited file name", kMenuAfterReport + "it",
       "Name of tab-delimited data file:", FileHolds::kNotesAnova},
      {"analysis file name", kMenuAfterReport + "iw",
       "Name of WYR input file:", FileHolds::kNotesAnova},
      {"analysis file notepad",
       kMenuAfterReport + "iw"
                          "data.wyr\r",
       "Hit ESC at start of line", FileHolds::kNotesAnova},
      {"restart menu", kMenuAfterReport + kCtrlQ,
       "or Ctrl-Q to exit program :", FileHolds::kNotesAnova},
      {"output file overwrite question",
       kTeacherMenu + "of"
                      "exists.txt\r",
       "Overwrite it, Append to it, Respecify name, or Quit program :", FileHolds::kNoFile},
      {"output file new name after Respecify",
       kTeacherMenu + "of"
                      "exists.txt\r"
                      "r",
       "Enter new output file name", FileHolds::kNoFile},
      {"Student design dialog key", "s", "or Ctrl-Q to proceed:", FileHolds::kNoFile},
      {"Student menu", kStudentMenu, "save to File; Ctrl-Q to Quit :", FileHolds::kNoFile},
      {"Student save file name", kStudentMenu + "f", "Enter output file name:", FileHolds::kNoFile},
      {"Student overwrite question",
       kStudentMenu + "f"
                      "exists.txt\r",
       "Overwrite it, Append to it, Respecify name, or Quit program :", FileHolds::kNoFile},
      {"Student pause inside the solution",
       "s"
       "s9\r" +
           kCtrlQ + kCtrlQ + "s",
       "Type space to continue", FileHolds::kNoFile},
      {"start over question", kStudentMenu + kCtrlQ, "Start over again (y/n) ?",
       FileHolds::kNoFile},
  };
}

class EndOfInputTest : public ConsoleTest {};

TEST_F(EndOfInputTest, EveryPromptEndsTheRunWithCodeOneAndKeepsTheOutputFile) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.prompt);
    ResetProgramState();
    TempDir dir;
    ASSERT_TRUE(dir.Ok());
    WriteFile("exists.txt", "keep me\r\n");
    Keys(c.keys);

    const RunResult result = RunWholeProgram({1, 2, 3}, dir.Absolute());

    EXPECT_EQ(result.code, 1) << console().Text();
    EXPECT_EQ(result.message, "kestra: end of input; stopping.");
    EXPECT_EQ(console().KeysLeft(), 0u);
    EXPECT_NE(console().Text().find(c.on_screen), std::string::npos) << console().Text();
    EXPECT_FALSE(TheSession().output.file.IsOpen());
    EXPECT_EQ(ReadFile("exists.txt"), "keep me\r\n");

    const bool exists = std::filesystem::exists("out.txt");
    const std::string text = ReadFile("out.txt");
    switch (c.file) {
      case FileHolds::kNoFile:
        EXPECT_FALSE(exists);
        break;
      case FileHolds::kEmpty:
        EXPECT_TRUE(exists);
        EXPECT_EQ(text, "");
        break;
      case FileHolds::kNotes:
        EXPECT_EQ(text, kNote);
        break;
      case FileHolds::kNotesAnova: {
        ASSERT_EQ(text.substr(0, kNote.size()), kNote);
        EXPECT_NE(text.find("\r\nANOVA Table:\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\r\nTOTAL "), std::string::npos) << text;
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        break;
      }
    }
  }
}

// The usage record of a Student run that the end of input stops is closed
// with the line of the data set already made.
TEST_F(EndOfInputTest, StudentRecordKeepsItsLine) {
  TempDir dir;
  ASSERT_TRUE(dir.Ok());
  Keys(kStudentMenu + "p");
  const RunResult result = RunWholeProgram({1, 2, 3}, dir.Absolute());
  EXPECT_EQ(result.code, 1);
  std::vector<std::string> records;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Absolute())) {
    records.push_back(entry.path().string());
  }
  ASSERT_EQ(records.size(), 1u);
  const std::string line = ReadFile(records[0]);
  EXPECT_FALSE(line.empty());
  EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
}

}  // namespace
