// Every report written twice, as the action menu writes it: to the paged
// screen and to the output file. The two copies must hold the same lines,
// the file copy of the cell means and of the format-dependent reports
// (model, estimation equations, decomposition, ANOVA table) opening with one
// empty line and the others (raw data, factor list, effect codes) with none;
// and on the screen every line must be counted for the pause that comes
// after 24 lines, so that nothing scrolls away unread.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reports/anova_table.h"
#include "reports/cell_means.h"
#include "reports/design_reports.h"
#include "reports/est_equations.h"
#include "reports/model_equation.h"
#include "reports/raw_data.h"
#include "reports/report_fixture.h"
#include "reports/report_switches.h"
#include "screen/paging.h"
#include "settings/output_settings.h"

namespace {

using Report = void (*)(TextDest&, bool);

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

size_t LineCount(const std::string& text) {
  return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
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
    PageLines = 0;
    StringDest screen;
    write(screen, true);
    *pauses = console().KeysRead();
    return screen.Text();
  }

  static std::string InFile(Report write) {
    StringDest file;
    write(file, false);
    return file.Text();
  }
};

TEST_F(ReviewReportsTest, ScreenAndFileCopiesHoldTheSameLines) {
  for (const DesignCase& d : kDesigns) {
    for (OutputFormats format : {OutputFormats::OriginalAscii, OutputFormats::LaTex}) {
      for (int16_t places : {0, 2}) {
        Build(d);
        Out.OutputFormat = format;
        SetDecimalPlaces(places);
        for (const ReportCase& r : kReports) {
          SCOPED_TRACE(std::string(r.name) + " W=" + std::to_string(d.W) + " B=" +
                       std::to_string(d.B) + (format == OutputFormats::LaTex ? " LaTeX" : " plain") +
                       " P=" + std::to_string(places));
          uint64_t pauses = 0;
          const std::string screen = OnScreen(r.write, &pauses);
          ASSERT_FALSE(screen.empty());
          EXPECT_NE(screen.front(), '\n') << "the screen copy starts with an empty line";
          EXPECT_EQ(InFile(r.write), (r.file_opens_with_empty_line ? "\n" : "") + screen);
          // One pause for every 24 lines counted; a plain model or equation
          // set may pause early to keep a piece on one screen.
          const bool may_reserve = r.keeps_blocks_together && format == OutputFormats::OriginalAscii;
          if (!may_reserve) {
            EXPECT_EQ(pauses, LineCount(screen) / 24);
            EXPECT_EQ(static_cast<size_t>(PageLines), LineCount(screen) % 24);
          } else {
            EXPECT_GE(pauses, LineCount(screen) / 24);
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

}  // namespace
