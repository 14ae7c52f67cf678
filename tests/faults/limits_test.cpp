// The largest designs the program accepts, built, given Student-mode data
// and written out in every report to a text file: 32767 observations with no
// factors, 32766 with one within factor of 10922 levels, 2176 terms in an
// 11-factor design, and eight 2-level factors with 127 subjects per group.
// The files must hold CR LF line ends only, no "nan" or "inf", ANOVA degrees
// of freedom that add up to N, and one decomposition row per observation.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "data/compute_data.h"
#include "data/student_params.h"
#include "model/model_fixture.h"
#include "model/model_state.h"
#include "output/temp_files.h"
#include "platform/text_dest.h"
#include "reports/anova_table.h"
#include "reports/cell_means.h"
#include "reports/design_reports.h"
#include "reports/est_equations.h"
#include "reports/exercise.h"
#include "reports/model_equation.h"
#include "reports/raw_data.h"
#include "settings/output_settings.h"
#include "test_support.h"
#include "units/random.h"

namespace {

struct LargeDesign {
  const char* what;
  int16_t W, B, S;
  std::vector<int16_t> levels;
  int32_t n;
  int16_t terms;
  bool effect_codes;  ///< N x N codes: written only where N is small enough
};

using Report = ExerciseReport;

struct NamedReport {
  const char* name;
  Report report;
};

const NamedReport kReports[] = {
    {"raw data", WriteRawData},
    {"cell means", WriteCellMeans},
    {"ANOVA plain", WriteAnovaPlain},
    {"ANOVA LaTeX", WriteAnovaLatex},
    {"model plain", WriteModelPlain},
    {"model LaTeX", WriteModelLatex},
    {"estimation equations plain", WriteEstEquationsPlain},
    {"estimation equations LaTeX", WriteEstEquationsLatex},
    {"factor list", WriteFactorList},
    {"effect codes", WriteEffectCodes},
};

// A report file read back: its text and its lines (CR LF removed).
struct ReportFile {
  std::string text;
  std::vector<std::string_view> lines;
};

bool At(const std::string& text, size_t i, const char* word) {
  for (size_t k = 0; word[k] != '\0'; ++k) {
    if (i + k >= text.size()) return false;
    const auto c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + k])));
    if (c != word[k]) return false;
  }
  return true;
}

// Reads the file and checks what every report file must satisfy: CR LF line
// ends only, the last line ended, and no "nan" or "inf" in any case.
ReportFile ReadAndCheck(const std::string& path) {
  ReportFile file;
  {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    file.text.resize(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(file.text.data(), static_cast<std::streamsize>(file.text.size()));
  }
  const std::string& text = file.text;
  EXPECT_FALSE(text.empty());
  size_t bad_ends = 0, not_numbers = 0, start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      if (i == 0 || text[i - 1] != '\r') {
        ++bad_ends;
      } else {
        file.lines.emplace_back(text.data() + start, i - 1 - start);
      }
      start = i + 1;
    } else if (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) {
      ++bad_ends;
    } else if ((c | 0x20) == 'n' || (c | 0x20) == 'i') {
      if (At(text, i, "nan") || At(text, i, "inf")) ++not_numbers;
    }
  }
  EXPECT_EQ(bad_ends, 0u) << "line ends other than CR LF";
  EXPECT_EQ(start, text.size()) << "the last line is not ended";
  EXPECT_EQ(not_numbers, 0u) << "nan or inf written";
  return file;
}

ReportFile WriteToFile(Report report, const std::string& path) {
  {
    TextFile file;
    EXPECT_TRUE(file.Open(path, TextFile::Mode::kRewrite)) << file.Error();
    report(TheExercise(), file, false);
    EXPECT_TRUE(file.Close()) << file.Error();
  }
  ReportFile file = ReadAndCheck(path);
  std::filesystem::remove(path);
  return file;
}

// The df column of the plain table adds up to the TOTAL row's df, which is N.
void CheckAnovaDf(const std::vector<std::string_view>& lines, int32_t n, int16_t terms) {
  int64_t sum = 0;
  int rows = 0;
  bool in_table = false;
  int64_t total = -1;
  for (std::string_view line : lines) {
    if (line.substr(0, 6) == "Source") {
      in_table = true;
      continue;
    }
    if (!in_table || line.empty()) continue;
    std::istringstream words{std::string(line)};
    std::string name;
    int64_t df = -1;
    double ss = -1, ms = -1;
    words >> name >> df >> ss;
    if (name == "TOTAL") {
      total = df;
      break;
    }
    // Each cell reads as its own number: the mean square is SS / df.
    if (df > 0 && words >> ms) {
      EXPECT_NEAR(ms, ss / static_cast<double>(df), 0.05 + 1e-9 * ss) << line;
    }
    sum += df;
    ++rows;
  }
  EXPECT_EQ(rows, terms);
  EXPECT_EQ(sum, n);
  EXPECT_EQ(total, n);
}

class LimitsTest : public ConsoleTest {
 protected:
  void RunDesign(const LargeDesign& d) {
    SCOPED_TRACE(d.what);
    ASSERT_TRUE(dir_.Ok());
    SetRandomSeeds(Seeds, 101, 202, 303);
    Keys("");
    BuildDesign(d.W, d.B, d.S, d.levels);
    ASSERT_TRUE(Model.Built);
    ASSERT_EQ(Model.NumObs, d.n);
    ASSERT_EQ(Model.NumTerms, d.terms);
    ChooseRandomEstimates(Model, Seeds);
    ASSERT_TRUE(ComputeData(Model, ::Run));
    // The components are orthogonal: the terms' sums of squares add up to
    // the total.
    double sum = 0.0;
    for (int t = 1; t <= Model.NumTerms; ++t) sum += Model.TermSS[t];
    EXPECT_NEAR(sum, Model.TermSS[0], 1e-9 * Model.TermSS[0]);

    for (const NamedReport& r : kReports) {
      if (r.report == WriteEffectCodes && !d.effect_codes) continue;
      SCOPED_TRACE(r.name);
      const ReportFile file = WriteToFile(r.report, "report.txt");
      if (r.report == WriteAnovaPlain) CheckAnovaDf(file.lines, d.n, d.terms);
      if (r.report == WriteEffectCodes) {
        size_t rows = 0;
        for (std::string_view line : file.lines) {
          if (line.find(" = ") != line.npos) ++rows;
        }
        EXPECT_EQ(rows, static_cast<size_t>(d.n));
      }
    }
    // The decomposition, one row per observation in either form (plain rows
    // may run onto continuation lines, which hold no "=").
    for (OutputFormats format : {OutputFormats::OriginalAscii, OutputFormats::LaTex}) {
      SCOPED_TRACE(format == OutputFormats::LaTex ? "decomposition LaTeX" : "decomposition plain");
      Out.OutputFormat = format;
      const ReportFile file = WriteToFile(WriteDecomposition, "decomp.txt");
      const auto& lines = file.lines;
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[0], "");
      EXPECT_EQ(lines[1], "Decomposition Matrix:");
      size_t rows = 0;
      for (std::string_view line : lines) {
        const bool row = format == OutputFormats::LaTex
                             ? line.size() >= 3 && line.substr(line.size() - 3) == " \\\\"
                             : line.find(" =") != line.npos;
        rows += row ? 1 : 0;
      }
      EXPECT_EQ(rows, static_cast<size_t>(d.n));
    }
    Out.OutputFormat = OutputFormats::OriginalAscii;
  }
  TempDir dir_;
};

// No factors: the grand mean and 32766 subject columns.
TEST_F(LimitsTest, ThirtyTwoThousandSevenHundredSixtySevenObservations) {
  RunDesign({"W = B = 0, S = 32767", 0, 0, 32767, {}, 32767, 2, false});
}

// One within factor at the most levels that fit with three subjects: few,
// very wide terms (A has 10921 columns, AS 21842).
TEST_F(LimitsTest, OneWithinFactorOfTenThousandNineHundredTwentyTwoLevels) {
  RunDesign({"W = 1 at 10922 levels, S = 3", 1, 0, 3, {10922}, 32766, 4, false});
}

// The most terms: 2^11 fixed and 2^7 subject terms, one column each.
TEST_F(LimitsTest, TwoThousandOneHundredSeventySixTerms) {
  RunDesign(
      {"W = 7, B = 4 at 2 levels, S = 1", 7, 4, 1, std::vector<int16_t>(11, 2), 2048, 2176, true});
}

// Eight 2-level factors with the most subjects that fit: 272 narrow terms
// over 32512 observations.
TEST_F(LimitsTest, EightFactorsWithOneHundredTwentySevenSubjects) {
  RunDesign({"W = 4, B = 4 at 2 levels, S = 127", 4, 4, 127, std::vector<int16_t>(8, 2), 32512, 272,
             false});
}

}  // namespace
