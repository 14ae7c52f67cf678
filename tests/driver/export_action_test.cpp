// The Teacher action that exports the data set: each format to the file the
// user names, the question before an existing file is replaced (without
// Append), the R script with the long CSV beside it, and the open output
// file refused. A whole Teacher session reaches it under the letter X.
#include "driver/export_action.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "documents/anova_csv.h"
#include "documents/csv_data.h"
#include "documents/latex_documents.h"
#include "documents/r_script.h"
#include "driver/kestra_main.h"
#include "output/output_file.h"
#include "output/temp_files.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "screen/menu_message.h"
#include "settings/environment.h"
#include "units/session.h"

using script_key::kCtrlQ;

namespace {

class ExportActionTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ASSERT_TRUE(dir.Ok());
    BuildSmallExample();  // scores 55 45 | 49 43 | 55 51 | 53 49
  }
  void Export(const std::string& keys) {
    Keys(keys);
    ExportDataAction();
    EXPECT_EQ(console().KeysLeft(), 0u) << console().Text();
  }
  static std::string Expected(void (*writer)(const Exercise&, TextDest&)) {
    CrLfTextDest dest;
    writer(TheExercise(), dest);
    return dest.Text();
  }
  TempDir dir;
};

TEST_F(ExportActionTest, EachFormatGoesToTheNamedFile) {
  Export("l" + dir.Path("long.csv") + "\r");
  EXPECT_EQ(ReadFile("long.csv"), Expected(WriteLongCsv));
  EXPECT_EQ(ReadFile("long.csv").substr(0, 30), "subject,B,A,score\r\n1,B1,A1,55\r");
  EXPECT_EQ(Row(1), "Long csv, Wide csv, Spss, R script, Anova csv, Moodle quiz or Tex : L");
  EXPECT_EQ(Row(2), "Name of long CSV file: long.csv");
  EXPECT_EQ(Row(3), "Writing file ...");

  console().Clear();
  Export("w" + dir.Path("wide.csv") + "\r");
  EXPECT_EQ(ReadFile("wide.csv"),
            "subject,B,A1,A2\r\n1,B1,55,45\r\n2,B1,49,43\r\n"
            "3,B2,55,51\r\n4,B2,53,49\r\n");

  console().Clear();
  Export("s" + dir.Path("data.sav") + "\r");
  EXPECT_EQ(Row(2), "Name of SPSS file: data.sav");
  EXPECT_EQ(ReadFile("data.sav").substr(0, 4), "$FL2");

  console().Clear();
  Export("a" + dir.Path("anova.csv") + "\r");
  EXPECT_EQ(Row(2), "Name of ANOVA CSV file: anova.csv");
  EXPECT_EQ(ReadFile("anova.csv"), Expected(WriteAnovaCsv));
  EXPECT_EQ(ReadFile("anova.csv").substr(0, 9), "term,df,S");

  console().Clear();
  Export("m" + dir.Path("quiz.xml") + "\r");
  EXPECT_EQ(Row(2), "Name of Moodle quiz file: quiz.xml");
  const std::string quiz = ReadFile("quiz.xml");
  EXPECT_EQ(quiz.substr(0, 38), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  EXPECT_NE(quiz.find("<name><text>Kestra: A2 x B2 (A within, B between), S = 2</text></name>"),
            std::string::npos);
  EXPECT_EQ(quiz.find("\r\n"), quiz.find('\n') - 1) << "CR LF, as every file of the program";

  console().Clear();
  Export("t" + dir.Path("sheet.tex") + "\r" + dir.Path("key.tex") + "\r");
  EXPECT_EQ(Row(2), "Name of LaTeX problem sheet: sheet.tex");
  EXPECT_EQ(Row(3), "Name of LaTeX key: key.tex");
  // The documents with the program's CR LF line ends.
  const auto crlf = [](std::string text) {
    std::string out;
    for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  EXPECT_EQ(ReadFile("sheet.tex"), crlf(ProblemTex(TheExercise(), {})));
  EXPECT_EQ(ReadFile("key.tex"), crlf(KeyTex(TheExercise(), {})));
  EXPECT_EQ(ReadFile("kestra.sty"), crlf(KestraStyText()));
}

TEST_F(ExportActionTest, TheRScriptIsWrittenWithItsDataBesideIt) {
  std::filesystem::create_directory("sub");
  Export("r" + dir.Path("sub/anova.R") + "\r");
  EXPECT_EQ(ReadFile("sub/data-long.csv"), Expected(WriteLongCsv));
  StringDest script("\r\n");
  WriteAnovaScript(TheExercise(), script, "data-long.csv");
  EXPECT_EQ(ReadFile("sub/anova.R"), script.Text());
  EXPECT_EQ(Row(3), "It reads its data from data-long.csv, written beside it.");

  // Both files are there now: the questions come, and a new name given for
  // the data is the one the script reads (from the script's folder).
  console().Clear();
  Export("r" + dir.Path("sub/anova.R") + "\ro" + "r" + "other.csv\r");
  EXPECT_EQ(Row(3), "File sub/anova.R already exists.");
  EXPECT_EQ(Row(4), "Overwrite it, Respecify name, or Quit program : O");
  EXPECT_EQ(Row(6), "File sub/data-long.csv already exists.");
  EXPECT_EQ(Row(7), "Overwrite it, Respecify name, or Quit program : R");
  EXPECT_EQ(ReadFile("other.csv"), Expected(WriteLongCsv));
  EXPECT_NE(ReadFile("sub/anova.R").find("file.path(script_folder(), \"../other.csv\")"),
            std::string::npos);
}

// The question for a new name about the data file, a name the program chose,
// says which file it is for; the name typed goes to that file, and the
// script reads it. A new name for the script is asked as for any file.
TEST_F(ExportActionTest, ARespecifiedNameGoesToTheFileTheQuestionNames) {
  std::filesystem::create_directory("sub");
  WriteFile("sub/anova.R", "my script");
  WriteFile("sub/data-long.csv", "my data");
  Export("r" + dir.Path("sub/anova.R") + "\r" + "r" + "sub/b.R\r" + "r" + "sub/d.csv\r");
  EXPECT_EQ(Row(3), "File sub/anova.R already exists.");
  EXPECT_EQ(Row(5), "Enter new output file name, including extension: sub/b.R");
  EXPECT_EQ(Row(7), "File sub/data-long.csv already exists.");
  EXPECT_EQ(Row(8), "Overwrite it, Respecify name, or Quit program : R");
  EXPECT_EQ(Row(9), "Enter new output file name for data-long.csv, including extension: sub/d.csv");
  EXPECT_EQ(ReadFile("sub/anova.R"), "my script");
  EXPECT_EQ(ReadFile("sub/data-long.csv"), "my data");
  EXPECT_EQ(ReadFile("sub/d.csv"), Expected(WriteLongCsv));
  StringDest script("\r\n");
  WriteAnovaScript(TheExercise(), script, "d.csv");
  EXPECT_EQ(ReadFile("sub/b.R"), script.Text());
}

// Every file an export writes is told on the menu's first row, in the order
// the user named them, the package of the LaTeX documents only when it was
// written.
TEST_F(ExportActionTest, EveryFileWrittenIsTold) {
  const auto lines = [](const std::string& name) {
    const std::string text = ReadFile(name);
    size_t n = 0;
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
      ++n;
    return std::to_string(n) + " lines";
  };
  const auto told = [&]() {
    console().Clear();
    MenuMessageRow();
    return Row(1);
  };
  Export("t" + dir.Path("sheet.tex") + "\r" + dir.Path("key.tex") + "\r");
  EXPECT_EQ(told(), "Saved sheet.tex (" + lines("sheet.tex") + "), key.tex (" + lines("key.tex") +
                        ") and kestra.sty (" + lines("kestra.sty") + ").");
  WriteFile("kestra.sty", "% a package of my own\r\n");
  console().Clear();
  Export("t" + dir.Path("sheet.tex") + "\ro" + dir.Path("key.tex") + "\ro");
  EXPECT_EQ(told(),
            "Saved sheet.tex (" + lines("sheet.tex") + ") and key.tex (" + lines("key.tex") + ").");
  EXPECT_EQ(ReadFile("kestra.sty"), "% a package of my own\r\n");

  console().Clear();
  Export("r" + dir.Path("anova.R") + "\r");
  EXPECT_EQ(told(), "Saved anova.R (" + lines("anova.R") + ") and data-long.csv (" +
                        lines("data-long.csv") + ").");
  console().Clear();
  Export("l" + dir.Path("long.csv") + "\r");
  EXPECT_EQ(told(), "Saved long.csv (" + lines("long.csv") + ").");
}

TEST_F(ExportActionTest, AnExistingFileIsReplacedOnlyAfterTheQuestion) {
  WriteFile("old.csv", "older and longer content\r\n");
  // 'a' (Append) is no answer here; Respecify, then Overwrite a second file.
  WriteFile("two.csv", "x");
  Export("l" + dir.Path("old.csv") + "\r" + "ar" + "two.csv\r" + "o");
  EXPECT_EQ(ReadFile("old.csv"), "older and longer content\r\n");
  EXPECT_EQ(ReadFile("two.csv"), Expected(WriteLongCsv));
}

TEST_F(ExportActionTest, TheOpenOutputFileIsRefused) {
  ASSERT_TRUE(TheSession().output.file.Open("out.txt", TextFile::Mode::kRewrite));
  TheSession().output.file.Write("report");
  TheSession().output.file.Flush();
  Export("w" + dir.Path("./out.txt") + "\r" + "wide.csv\r");
  EXPECT_EQ(Row(3), "Cannot replace \"./out.txt\": it is the open output file");
  EXPECT_EQ(ReadFile("out.txt"), "report");
  EXPECT_NE(ReadFile("wide.csv").find("4,B2,53,49"), std::string::npos);
  TheSession().output.file.Close();
}

TEST_F(ExportActionTest, EscapeOrAnEmptyNameWritesNothing) {
  // At the format question, at each name, at a new name after the question
  // about an existing file, and at the data file of the R script (whose
  // script is then not left behind either).
  WriteFile("old.csv", "old");
  const std::string esc = "\x1b";
  const std::string cases[] = {
      esc, "l" + esc, "w\r", "s" + esc, "r\r", "l" + dir.Path("old.csv") + "\rr" + esc,
  };
  for (const std::string& keys : cases) {
    SCOPED_TRACE(keys);
    Export(keys);
    EXPECT_EQ(console().Text().find("Writing file"), std::string::npos);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(".")) {
      files.push_back(e.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"old.csv"});
    EXPECT_EQ(ReadFile("old.csv"), "old");
    console().Clear();
  }
  WriteFile("data-long.csv", "held");
  Export("r" + dir.Path("anova.R") + "\rr" + esc);
  EXPECT_FALSE(std::filesystem::exists("anova.R"));
  EXPECT_EQ(ReadFile("data-long.csv"), "held");
}

TEST_F(ExportActionTest, ReachedFromTheTeacherMenuUnderX) {
  // One within and one between factor at 2 levels, 2 subjects; u = 50,
  // A = 3, B = -2, AB = 1 and no subject effects.
  const std::string keys =
      "t"
      "w1\rb1\rs2\r" +
      kCtrlQ + kCtrlQ + "050\r13\r2-2\r31\r40\r50\r" + kCtrlQ + "xw" + dir.Path("menu.csv") + "\r" +
      kCtrlQ + kCtrlQ;
  Keys(keys);
  Env = EnvironmentSettings{};
  Env.Seeds = std::array<int, 3>{1, 2, 3};
  Env.RecordDir = dir.Path("");
  const RunResult result = RunKestra({}, nullptr);
  EXPECT_EQ(result.code, 0) << console().Text();
  EXPECT_EQ(ReadFile("menu.csv"),
            "subject,B,A1,A2\r\n1,B1,52,44\r\n2,B1,52,44\r\n"
            "3,B2,54,50\r\n4,B2,54,50\r\n");
}

}  // namespace
