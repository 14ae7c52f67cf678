// The format table and its two views: the Teacher export's question and
// keys, and `kestra make --format`'s rows and writers, both come from the
// same rows in their own orders, with the files and questions the rows name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "command/make_formats.h"
#include "documents/document_formats.h"
#include "documents/followup_csv.h"
#include "documents/sav_file.h"
#include "driver/export_action.h"
#include "output/temp_files.h"
#include "reports/report_fixture.h"

namespace {

TEST(FormatTableTest, TheExportQuestionIsTheOfferedRowsInTheirPlaces) {
  RunSettings run;
  EXPECT_EQ(ExportQuestion(run), "Long csv, Wide csv, Spss, R script, Anova csv, Moodle quiz or Tex");
  // The follow-up tests' CSV is offered with their option word alone.
  run.Followup = true;
  EXPECT_EQ(ExportQuestion(run),
            "Long csv, Wide csv, Spss, R script, Anova csv, Followup, Moodle quiz or Tex");
  // With its answer, the question stays on one row of the 80-column screen.
  EXPECT_LE(ExportQuestion(run).size() + 4, 80u);
  std::string keys;
  int place = 0;
  for (const DocumentFormat* format : ExportFormats(run)) {
    keys += format->letter;
    // The key the user types is the first letter of the format's word.
    EXPECT_EQ(format->menu_word[0], format->letter) << format->name;
    EXPECT_GT(format->menu_place, place) << format->name;
    place = format->menu_place;
    EXPECT_FALSE(format->asked.empty()) << format->name;
    EXPECT_EQ(FindExportFormat(format->letter), format);
  }
  EXPECT_EQ(keys, "LWSRAFMT");
  EXPECT_EQ(FindExportFormat('X'), nullptr);
  EXPECT_EQ(FindExportFormat(0), nullptr);
}

TEST(FormatTableTest, TheMakeFormatsAreTheRowsWithTheFilesTheyName) {
  const std::vector<DocumentFormat>& table = DocumentFormats();
  const std::vector<MakeFormatRow>& rows = MakeFormats();
  ASSERT_EQ(rows.size(), table.size());
  std::set<std::string> names;
  MakeExercise exercise;
  exercise.id = "ada";
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(table[i].name);
    EXPECT_STREQ(rows[i].name, table[i].name);
    EXPECT_STREQ(rows[i].help, table[i].help);
    EXPECT_EQ(rows[i].format, &table[i]);
    EXPECT_EQ(FindMakeFormat(table[i].name), &rows[i]);
    EXPECT_TRUE(names.insert(table[i].name).second) << "twice";
    // A row either is one text file by its writer or names a writer of its
    // own shape.
    if (table[i].own_writer == OwnWriter::kNone) {
      EXPECT_NE(table[i].write, nullptr);
      EXPECT_EQ(table[i].exercise_files.size(), 1u);
    }
    const std::unique_ptr<MakeFormat> writer = rows[i].create();
    ASSERT_NE(writer, nullptr);
    EXPECT_EQ(writer->ExerciseFiles(exercise), table[i].exercise_files);
    EXPECT_EQ(writer->ClassFiles(), table[i].class_files);
  }
  EXPECT_EQ(FindMakeFormat("csv"), nullptr);
}

class FormatTableExportTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    ASSERT_TRUE(dir_.Ok());
    BuildSmallExample();
  }
  TempDir dir_;
};

TEST_F(FormatTableExportTest, EveryExportKeyAsksItsRowsFirstFileName) {
  ::Run.Followup = true;  // every format offered
  for (const DocumentFormat* format : ExportFormats(::Run)) {
    SCOPED_TRACE(format->name);
    if (format->own_writer == OwnWriter::kSav && !SavWriterMissing().empty()) continue;
    console().Clear();
    // Its key in lower case, then Escape at the name: nothing is written.
    Keys(std::string(1, static_cast<char>(format->letter - 'A' + 'a')) + "\x1b");
    ExportDataAction();
    EXPECT_EQ(console().KeysLeft(), 0u);
    EXPECT_EQ(Row(1), ExportQuestion(::Run) + " : " + format->letter);
    EXPECT_EQ(Row(2),
              std::string(format->asked[0]).substr(0, std::string(format->asked[0]).size() - 1));
    EXPECT_TRUE(std::filesystem::is_empty(".")) << console().Text();
  }
}

TEST_F(FormatTableExportTest, TheFollowupCsvIsExportedWithItsOptionWord) {
  ::Run.Followup = true;
  Keys("ffu.csv\r");
  ExportDataAction();
  EXPECT_EQ(console().KeysLeft(), 0u);
  StringDest csv("\r\n");
  WriteFollowupCsv(TheExercise(), csv);
  std::ifstream in("fu.csv", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, csv.Text());
  EXPECT_EQ(written.rfind("family,term,by,contrast,", 0), 0u);
}

}  // namespace
