// The inflated copy of pdflatex's format: shared while held and removed
// after, loaded by the runs that are given it (a broken copy fails them
// rather than being passed over or rebuilt), and the PDFs made with it the
// same to the byte as those made without. Skipped without pdflatex.
#include "documents/inflated_format.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "documents/latex_documents.h"
#include "platform/child_process.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"

namespace {

namespace fs = std::filesystem;

class InflatedFormatTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    if (!ProgramInPath("pdflatex") || !ProgramInPath("kpsewhich"))
      GTEST_SKIP() << "pdflatex not installed (Debian: texlive-latex-base)";
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
  }
  void TearDown() override {
    unsetenv("SOURCE_DATE_EPOCH");
    ConsoleTest::TearDown();
  }
};

TEST_F(InflatedFormatTest, SharedWhileHeldAndRemovedAfter) {
  EXPECT_EQ(InflatedFormat::Held(), nullptr);
  std::shared_ptr<const InflatedFormat> first = InflatedFormat::Share();
  ASSERT_NE(first, nullptr);
  const fs::path folder = first->Folder();
  EXPECT_EQ(InflatedFormat::Share(), first);
  EXPECT_EQ(InflatedFormat::Held(), first);
  EXPECT_EQ(first->Environment(), std::vector<std::string>{"TEXFORMATS=" + folder.string()});
  // Only the copy is left in the folder, larger than the compressed format.
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"pdflatex.fmt"});
  EXPECT_GT(fs::file_size(folder / "pdflatex.fmt"), 4u << 20);
  first.reset();
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(InflatedFormat::Held(), nullptr);
  std::shared_ptr<const InflatedFormat> again = InflatedFormat::Share();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->Folder(), folder);
}

TEST_F(InflatedFormatTest, RunsLoadTheCopyAndMakeTheSamePdf) {
  BuildReportDesign(1, 1, 3, {3, 2});
  const std::string key = KeyTex(TheExercise(), LatexSheet{});
  std::string own;
  ASSERT_EQ(CompilePdf("key.tex", key, &own), "");
  std::shared_ptr<const InflatedFormat> format = InflatedFormat::Share();
  ASSERT_NE(format, nullptr);
  std::string copied;
  ASSERT_EQ(CompilePdf("key.tex", key, &copied, format.get()), "");
  EXPECT_EQ(copied, own);
  // A broken copy: the run fails, so it was the copy that was loaded.
  std::ofstream(format->Folder() / "pdflatex.fmt", std::ios::binary | std::ios::trunc) << "broken";
  std::string broken;
  EXPECT_NE(CompilePdf("key.tex", key, &broken, format.get()), "");
}

}  // namespace
