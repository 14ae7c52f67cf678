// The ANOVA CSV: the worked example of the effect sizes cell by cell (values
// by hand, see data/effects_fixture.h), empty cells where a value does not
// apply, CORRECTED, and sums of squares in the units of the printed scores.
#include "documents/anova_csv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/effects_fixture.h"
#include "reports/exercise.h"
#include "settings/run_settings.h"

namespace {

std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (;;) {
    const size_t end = line.find(sep, start);
    cells.push_back(line.substr(start, end - start));
    if (end == std::string::npos) return cells;
    start = end + 1;
  }
}

std::vector<std::vector<std::string>> Rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : Split(text, '\n')) {
    if (!line.empty()) rows.push_back(Split(line, ','));
  }
  return rows;
}

// One expected row: its first two cells as text, then a cell each for the
// remaining columns: "" for an empty cell, a name as text, or a number.
struct Cell {
  bool number;
  std::string text;
  double value;
};
Cell T(const char* text) { return {false, text, 0.0}; }
Cell N(double value) { return {true, "", value}; }

void ExpectRow(const std::vector<std::string>& got, const std::vector<Cell>& want) {
  ASSERT_EQ(got.size(), 18u) << got[0];
  ASSERT_EQ(want.size(), 18u);
  for (size_t i = 0; i < 18; ++i) {
    SCOPED_TRACE(got[0] + " column " + std::to_string(i + 1));
    if (!want[i].number) {
      EXPECT_EQ(got[i], want[i].text);
      continue;
    }
    ASSERT_FALSE(got[i].empty());
    char* end = nullptr;
    const double v = std::strtod(got[i].c_str(), &end);
    EXPECT_EQ(*end, '\0') << got[i];
    // Relative 1e-14 for every number, p included: p is the upper tail itself.
    EXPECT_NEAR(v, want[i].value, 1e-14 * std::fabs(want[i].value)) << got[i];
  }
}

const char* const kHeader =
    "term,df,SS,MS,F,p,error,error_df,eta2,partial_eta2,generalized_eta2,cohens_f,mauchly_w,"
    "mauchly_p,gg_epsilon,hf_epsilon,p_gg,p_hf";

}  // namespace

class AnovaCsvTest : public ConsoleTest {};

TEST_F(AnovaCsvTest, WorkedExampleCellByCell) {
  BuildEffectsExample();
  StringDest dest("\r\n");
  WriteAnovaCsv(TheExercise(), dest);
  const std::string text = dest.Text();
  EXPECT_EQ(text.substr(0, text.find("\r\n")), kHeader);
  EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
  std::string lf;
  for (char c : text) {
    if (c != '\r') lf += c;
  }
  const auto rows = Rows(lf);
  ASSERT_EQ(rows.size(), 8u);
  const double w = 909.0 / 1681, gg = 1681.0 / 2453, hf = 4657.0 / 5678;
  const double mp = std::pow(w, 2.5);
  const Cell e = T("");
  ExpectRow(rows[1], {T("u"), T("1"), N(60000), N(60000), N(20000.0 / 7), N(2.8781690918606325e-9),
                      T("S(B)"), T("6"), e, N(10000.0 / 10021), N(3750.0 / 3763),
                      N(21.821789023599238), e, e, e, e, e, e});
  ExpectRow(rows[2],
            {T("A"), T("2"), N(448), N(224), N(1344.0 / 41), N(1.3716013272597134e-5), T("AS(B)"),
             T("12"), N(56.0 / 115), N(224.0 / 265), N(28.0 / 41), N(2.3373948391631101), N(w),
             N(mp), N(gg), N(hf), N(0.00022918915266172451), N(6.8206799450845664e-5)});
  ExpectRow(rows[3], {T("B"), T("1"), N(216), N(216), N(72.0 / 7), N(0.018433465861978271),
                      T("S(B)"), T("6"), N(27.0 / 115), N(12.0 / 19), N(27.0 / 53),
                      N(1.3093073414159543), e, e, e, e, e, e});
  ExpectRow(rows[4],
            {T("AB"), T("2"), N(48), N(24), N(144.0 / 41), N(0.062982950314379541), T("AS(B)"),
             T("12"), N(6.0 / 115), N(24.0 / 65), N(3.0 / 16), N(0.76509205567600595), N(w), N(mp),
             N(gg), N(hf), N(0.089464174743739854), N(0.076921102175309413)});
  ExpectRow(rows[5], {T("S(B)"), T("6"), N(126), N(21), e, e, e, e, e, e, e, e, e, e, e, e, e, e});
  ExpectRow(rows[6],
            {T("AS(B)"), T("12"), N(82), N(82.0 / 12), e, e, e, e, e, e, e, e, e, e, e, e, e, e});
  ExpectRow(rows[7], {T("TOTAL"), T("24"), N(60920), e, e, e, e, e, e, e, e, e, e, e, e, e, e, e});
}

// With CORRECTED the grand mean's row is left out and the total corrected;
// with one decimal place the scores print divided by 10, and the sums of
// squares by 100, while the ratios stay as they are.
TEST_F(AnovaCsvTest, CorrectedAndDecimalPlaces) {
  BuildEffectsExample();
  ::Run.Corrected = true;
  SetDecimalPlaces(1);
  StringDest dest;
  WriteAnovaCsv(TheExercise(), dest);
  const auto rows = Rows(dest.Text());
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[1][0], "A");
  EXPECT_EQ(rows[1][2], "4.48");
  EXPECT_EQ(rows[1][3], "2.24");
  EXPECT_EQ(rows[6][0], "TOTAL");
  EXPECT_EQ(rows[6][1], "23");
  EXPECT_EQ(rows[6][2], "9.2");
  EXPECT_NEAR(std::strtod(rows[1][4].c_str(), nullptr), 1344.0 / 41, 1e-12);
}

// An error term without variation and subject terms without df: F, p, the
// corrected p and Cohen's f are empty, and so are the mean squares of terms
// without df.
TEST_F(AnovaCsvTest, EmptyCellsWhereNothingApplies) {
  BuildReportDesign(1, 1, 1, {3, 2});
  SetParameters({50, 4, -1, 2, 1, 0});
  StringDest dest;
  WriteAnovaCsv(TheExercise(), dest);
  const auto rows = Rows(dest.Text());
  ASSERT_EQ(rows.size(), 8u);
  const std::vector<std::string>& a = rows[2];
  ASSERT_EQ(a.size(), 18u);
  EXPECT_EQ(a[0], "A");
  EXPECT_EQ(a[4], "");  // F
  EXPECT_EQ(a[5], "");  // p
  EXPECT_EQ(a[6], "AS(B)");
  EXPECT_EQ(a[7], "0");   // error df
  EXPECT_EQ(a[10], "1");  // generalized eta squared: no subject variation
  EXPECT_EQ(a[11], "");   // Cohen's f
  for (size_t i = 12; i < 18; ++i) EXPECT_EQ(a[i], "") << i;
  EXPECT_EQ(rows[5][0], "S(B)");
  EXPECT_EQ(rows[5][3], "");  // no df, no mean square
}
