// The ANOVA table as rows: the rows against the scores (the terms' sums of
// squares and df add up to the total's, F is the ratio of the rows' mean
// squares), and the plain and LaTeX tables print exactly the rows, at a
// couple of decimals, corrected or not, on a design of three factors.
#include "reports/anova_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/effect_sizes.h"
#include "data/f_tests.h"
#include "model/model_state.h"
#include "reports/anova_table.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/number_format.h"

namespace {

class AnovaRowsTest : public ConsoleTest {
 protected:
  // Three factors (1 within with 3 levels, 2 between with 2 and 3), three
  // subjects per group, random parameter values.
  void BuildThreeFactors() {
    BuildReportDesign(1, 2, 3, {3, 2, 3});
    std::mt19937 gen(23);
    std::uniform_int_distribution<int> value(-12, 12);
    std::vector<int> values(static_cast<size_t>(Model.NumObs));
    values[0] = 40;
    for (size_t j = 1; j < values.size(); ++j) values[j] = value(gen);
    SetParameters(values);
  }
};

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(AnovaRowsTest, TheRowsAddUpToTheScores) {
  BuildThreeFactors();
  double squares = 0.0, sum = 0.0;
  for (int obs = 1; obs <= Model.NumObs; ++obs) {
    squares += DataScore(Model, obs) * DataScore(Model, obs);
    sum += DataScore(Model, obs);
  }
  for (const bool corrected : {false, true}) {
    const std::vector<AnovaRow> rows = ComputeAnovaRows(Model, corrected);
    ASSERT_EQ(rows.size(), static_cast<size_t>(Model.NumTerms) + (corrected ? 0 : 1));
    EXPECT_EQ(rows.front().term, corrected ? 2 : 1);
    const AnovaRow& total = rows.back();
    EXPECT_EQ(total.term, 0);
    EXPECT_FALSE(total.has_ms || total.tested);
    const double mean_ss = sum * sum / Model.NumObs;
    EXPECT_NEAR(total.ss, corrected ? squares - mean_ss : squares, 1e-6);
    EXPECT_EQ(total.df, Model.NumObs - (corrected ? 1 : 0));
    double ss = 0.0;
    int df = 0;
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
      const AnovaRow& row = rows[i];
      ss += row.ss;
      df += row.df;
      EXPECT_EQ(row.has_ms, row.df > 0);
      if (row.has_ms) {
        EXPECT_DOUBLE_EQ(row.ms * row.df, row.ss);
      }
      EXPECT_EQ(row.tested, row.term <= Model.NumFixedTerms) << row.term;
      if (!row.tested) continue;
      // F against the row of its error term, itself in the table.
      const AnovaRow& error = rows[static_cast<size_t>(row.error_term - rows.front().term)];
      ASSERT_EQ(error.term, row.error_term);
      EXPECT_EQ(row.error_df, error.df);
      ASSERT_TRUE(row.error_varies);
      EXPECT_DOUBLE_EQ(row.f, row.ms / error.ms) << row.term;
      EXPECT_GE(row.p, 0.0);
      EXPECT_LE(row.p, 1.0);
    }
    EXPECT_NEAR(ss, total.ss, 1e-6);
    EXPECT_EQ(df, total.df);
  }
}

// The effect sizes take each fixed term's F and p from its row: the rows'
// exact p is the upper tail the marks' p approximates, and the effect sizes
// of the rows are those of the terms' own tests, term by term, corrected or
// not; a term whose error term has no variation has neither F nor p there.
TEST_F(AnovaRowsTest, TheEffectSizesTakeTheRowsTests) {
  const auto check = [](bool corrected) {
    const std::vector<AnovaRow> rows = ComputeAnovaRows(Model, corrected);
    const std::vector<TermEffects> effects = EffectSizesOfRows(Model, rows);
    const std::vector<TermEffects> own = ComputeEffects(Model, corrected);
    ASSERT_EQ(effects.size(), own.size());
    size_t next = 0;
    for (const AnovaRow& row : rows) {
      if (!row.tested) continue;
      SCOPED_TRACE(row.term);
      ASSERT_LT(next, effects.size());
      const TermEffects& e = effects[next];
      const TermEffects& o = own[next++];
      EXPECT_EQ(e.t, row.term);
      EXPECT_EQ(o.t, row.term);
      EXPECT_EQ(e.e, row.error_term);
      EXPECT_EQ(row.exact_p.has_value(), row.error_varies);
      EXPECT_EQ(e.F.has_value(), row.error_varies);
      if (row.exact_p) {
        EXPECT_NEAR(*row.exact_p, row.p, 1e-9);
        EXPECT_EQ(*e.F, row.f);
        EXPECT_EQ(*e.p, *row.exact_p);
        EXPECT_EQ(*o.F, row.f);
        EXPECT_EQ(*o.p, *row.exact_p);
      } else {
        EXPECT_EQ(row.f, kFNoError);
        EXPECT_FALSE(e.p.has_value());
        EXPECT_FALSE(o.F.has_value());
      }
      EXPECT_EQ(e.partial_eta2, o.partial_eta2);
      EXPECT_EQ(e.p_gg, o.p_gg);
    }
    EXPECT_EQ(next, effects.size());
  };
  BuildThreeFactors();
  check(false);
  check(true);
  // u | A (2) | S (2) | AS (4, all 0): A's error term has no variation.
  BuildReportDesign(1, 0, 3, {3});
  SetParameters({40, 5, -2, 3, 1, 0, 0, 0, 0});
  check(false);
}

TEST_F(AnovaRowsTest, ThePlainAndLatexTablesPrintTheRows) {
  BuildThreeFactors();
  for (const int decimals : {0, 2}) {
    SetDecimalPlaces(static_cast<int16_t>(decimals));
    const int ss_decimals = 2 * decimals + 1;
    const auto number = [&](double value) {
      return FormatFixed(value / Out.SSDivisor, ss_decimals);
    };
    for (const bool corrected : {false, true}) {
      ::Run.Corrected = corrected;
      const std::vector<AnovaRow> rows = ComputeAnovaRows(Model, corrected);
      StringDest plain, latex;
      WriteAnovaPlain(TheExercise(), plain, false);
      WriteAnovaLatex(TheExercise(), latex, false);
      const std::vector<std::string> plain_lines = LinesOf(plain.Text());
      const std::vector<std::string> latex_lines = LinesOf(latex.Text());
      // Title and heads; title, \startanovatable, the \hline before the
      // total and \stopanovatable.
      ASSERT_EQ(plain_lines.size(), rows.size() + 2);
      ASSERT_EQ(latex_lines.size(), rows.size() + 4);
      for (size_t i = 0; i < rows.size(); ++i) {
        const AnovaRow& row = rows[i];
        const std::string name =
            row.term == 0 ? "TOTAL" : Model.TermName[static_cast<size_t>(row.term)];
        std::vector<std::string> expected = {name, std::to_string(row.df), number(row.ss)};
        if (row.has_ms) expected.push_back(number(row.ms));
        if (row.tested) {
          std::string mark = SignificanceMark(row.p);
          mark.erase(mark.find_last_not_of(' ') + 1);
          expected.push_back(FormatFixed(row.f, kFDecimals) + mark);
          expected.push_back(Model.TermName[static_cast<size_t>(row.error_term)]);
        }
        EXPECT_EQ(Words(plain_lines[i + 2]), expected) << "decimals " << decimals;
        if (row.tested) {
          const std::string& line = latex_lines[i + 2];
          EXPECT_NE(line.find(" " + FormatFixed(row.f, 3) + SignificanceMark(row.p) + "  &  " +
                              Model.TermName[static_cast<size_t>(row.error_term)] + " \\\\"),
                    std::string::npos)
              << line;
          EXPECT_NE(line.find(" " + number(row.ss) + " &"), std::string::npos) << line;
        }
      }
      EXPECT_NE(latex_lines[latex_lines.size() - 2].find(" " + number(rows.back().ss) + " &"),
                std::string::npos);
    }
  }
}

}  // namespace
