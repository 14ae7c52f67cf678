// Every report written twice, as the action menu writes it: to the paged
// screen and to the output file. The two copies must hold the same lines,
// the file copy of the cell means and of the format-dependent reports
// (model, estimation equations, decomposition, ANOVA table) opening with one
// empty line and the others (raw data, factor list, effect codes) with none;
// and on the screen every line must be counted for the pause that comes
// after 24 lines, so that nothing scrolls away unread. A line wider than the
// screen wraps onto further rows, and those rows count too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/anova_table.h"
#include "reports/cell_means.h"
#include "reports/design_reports.h"
#include "reports/est_equations.h"
#include "reports/exercise.h"
#include "reports/model_equation.h"
#include "reports/raw_data.h"
#include "reports/report_fixture.h"
#include "reports/report_switches.h"
#include "screen/paging.h"
#include "settings/output_settings.h"

namespace {

using Report = ExerciseReport;

struct ReportCase {
  const char* name;
  Report write;
  bool file_opens_with_empty_line;
  bool keeps_blocks_together;  ///< calls ReserveLines in the plain form
};

const ReportCase kReports[] = {
    {"raw data", WriteRawData, false, false},
    {"cell means", WriteCellMeans, true, false},
    {"factor list", WriteFactorList, false, false},
    {"effect codes", WriteEffectCodes, false, false},
    {"decomposition", WriteDecomposition, true, false},
    {"ANOVA table", WriteAnovaTable, true, false},
    {"model", WriteModel, true, true},
    {"estimation equations", WriteEstEquations, true, true},
    {"problem", WriteProblem, true, false},
};

struct DesignCase {
  int16_t W, B, S;
  std::vector<int16_t> levels;
};

const DesignCase kDesigns[] = {
    {1, 1, 3, {3, 2}},        // the classic mixed design, 18 observations
    {2, 2, 2, {2, 2, 2, 2}},  // 20 terms: long rows, a model of three pieces
    {0, 0, 4, {}},            // no factors
};

struct PageCount {
  uint64_t pauses = 0;
  int rows_left = 0;  ///< rows counted since the last pause
};

/// The pauses of a text on the 80-column screen: a line of n characters
/// takes n / 80 + 1 rows; the pause comes when 24 rows are counted, and
/// before a line of several rows that would not fit below the rows counted.
PageCount CountPages(const std::string& text) {
  PageCount c;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    const int rows = static_cast<int>((end - start) / 80) + 1;
    if (rows > 1 && c.rows_left > 0 && c.rows_left + rows > 24) {
      ++c.pauses;
      c.rows_left = 0;
    }
    for (int r = 0; r < rows; ++r) {
      if (++c.rows_left == 24) {
        ++c.pauses;
        c.rows_left = 0;
      }
    }
    start = end + 1;
  }
  return c;
}

class ReviewReportsTest : public ConsoleTest {
 protected:
  /// Builds the design with parameter values of both signs.
  void Build(const DesignCase& d) {
    BuildReportDesign(d.W, d.B, d.S, d.levels);
    std::vector<int> values(static_cast<size_t>(Model.NumObs));
    for (size_t j = 0; j < values.size(); ++j) values[j] = static_cast<int>((j * 7) % 13) - 6;
    values[0] = 55;
    SetParameters(values);
  }

  /// The report on the paged screen: its text, and the pauses it made.
  std::string OnScreen(Report write, uint64_t* pauses) {
    Keys(std::string(400, ' '));
    PageLines() = 0;
    PagedStringDest screen;
    write(TheExercise(), screen, true);
    *pauses = console().KeysRead();
    return screen.Text();
  }

  static std::string InFile(Report write) {
    StringDest file;
    write(TheExercise(), file, false);
    return file.Text();
  }
};

TEST_F(ReviewReportsTest, ScreenAndFileCopiesHoldTheSameLines) {
  for (const DesignCase& d : kDesigns) {
    for (OutputFormats format : {OutputFormats::OriginalAscii, OutputFormats::LaTex}) {
      for (int16_t places : {int16_t{0}, int16_t{2}}) {
        Build(d);
        Out.OutputFormat = format;
        SetDecimalPlaces(places);
        for (const ReportCase& r : kReports) {
          SCOPED_TRACE(std::string(r.name) + " W=" + std::to_string(d.W) +
                       " B=" + std::to_string(d.B) +
                       (format == OutputFormats::LaTex ? " LaTeX" : " plain") +
                       " P=" + std::to_string(places));
          uint64_t pauses = 0;
          const std::string screen = OnScreen(r.write, &pauses);
          ASSERT_FALSE(screen.empty());
          EXPECT_NE(screen.front(), '\n') << "the screen copy starts with an empty line";
          EXPECT_EQ(InFile(r.write), (r.file_opens_with_empty_line ? "\n" : "") + screen);
          // A pause after every 24 rows, and before a wide line that would
          // not fit below the rows of its page; a plain model or equation set
          // may pause early besides, to keep a piece on one screen.
          const PageCount want = CountPages(screen);
          const bool may_reserve =
              r.keeps_blocks_together && format == OutputFormats::OriginalAscii;
          if (!may_reserve) {
            EXPECT_EQ(pauses, want.pauses);
            EXPECT_EQ(PageLines(), want.rows_left);
          } else {
            EXPECT_GE(pauses, want.pauses);
          }
        }
      }
    }
  }
}

TEST_F(ReviewReportsTest, SolutionIsItsReportsWithTheEmptyLinesOfTheirFileCopies) {
  for (const DesignCase& d : kDesigns) {
    for (OutputFormats format : {OutputFormats::OriginalAscii, OutputFormats::LaTex}) {
      Build(d);
      Out.OutputFormat = format;
      SCOPED_TRACE("W=" + std::to_string(d.W) + " B=" + std::to_string(d.B) +
                   (format == OutputFormats::LaTex ? " LaTeX" : " plain"));
      uint64_t pauses = 0;
      const Report parts[] = {WriteCellMeans, WriteModel, WriteEstEquations, WriteDecomposition,
                              WriteAnovaTable};
      std::string screen = OnScreen(WriteFactorList, &pauses);
      std::string file = "\n" + screen;
      for (Report part : parts) {
        const std::string text = OnScreen(part, &pauses);
        screen += "\n" + text;
        file += "\n\n" + text;
      }
      EXPECT_EQ(OnScreen(WriteSolution, &pauses), screen);
      EXPECT_EQ(InFile(WriteSolution), file);
    }
  }
}

TEST_F(ReviewReportsTest, LinesWiderThanTheScreenCountTheirRowsBeforeThePause) {
  struct Case {
    const char* name;
    DesignCase design;
    OutputFormats format;
    Report write;
    const char* first_line;
  };
  const Case cases[] = {
      // Twelve within cells of 7 columns: the cell line and every subject
      // line take 92 columns, two rows each; three groups of a group line,
      // the cell line and 3 subjects, and two empty lines, are 17 lines but
      // 29 rows.
      {"raw data",
       {3, 1, 3, {2, 2, 3, 3}},
       OutputFormats::OriginalAscii,
       WriteRawData,
       "Group D1:"},
      // 20 terms in one LaTeX row of more than 80 columns.
      {"LaTeX decomposition",
       {2, 2, 2, {2, 2, 2, 2}},
       OutputFormats::LaTex,
       WriteDecomposition,
       "Decomposition Matrix:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.design);
    Out.OutputFormat = c.format;
    // No key to answer the pause: the run ends there, leaving the screen as
    // the pause showed it. The first line must still stand on the top row,
    // and the prompt below the last full row.
    Keys("");
    PageLines() = 0;
    const ProgramEnd e = ExpectExit([&] { WriteOnPagedScreen(Bound(c.write)); });
    EXPECT_NE(e.code, 0);
    EXPECT_EQ(Row(1), c.first_line);
    int prompt_row = 0;
    for (int r = 1; r <= 25; ++r)
      if (Row(r) == "Type space to continue :") prompt_row = r;
    EXPECT_GE(prompt_row, 23);
  }

  // Paged to the end, the listing of 29 rows pauses once, before the 2 rows
  // that would not fit, and counts the rows after the pause.
  BuildReportDesign(3, 1, 3, {2, 2, 3, 3});
  SetParameters(std::vector<int>(static_cast<size_t>(Model.NumObs), 50));
  Keys(" ");
  PageLines() = 0;
  WriteOnPagedScreen(Bound(WriteRawData));
  EXPECT_EQ(console().KeysLeft(), 0u);
  EXPECT_EQ(PageLines(), 6);  // the last 3 subjects of two rows each
}

}  // namespace
