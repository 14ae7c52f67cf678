// The cell means as rows: each row's mean against the scores of its cell,
// the plain report as exactly the rows, and the documents that render them
// (the LaTeX key, the Moodle feedback) with every row, the grand mean
// included at any count of decimals.
#include "reports/cell_mean_rows.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "documents/latex_documents.h"
#include "documents/moodle_quiz.h"
#include "model/factor_names.h"
#include "model/model_state.h"
#include "reports/cell_means.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"
#include "reports/value_writer.h"
#include "settings/output_settings.h"

namespace {

class CellMeanRowsTest : public ConsoleTest {
 protected:
  // Three factors (2 within with 3 and 2 levels, 1 between with 3), two
  // subjects per group, random parameter values.
  void BuildThreeFactors() {
    BuildReportDesign(2, 1, 2, {3, 2, 3});
    std::mt19937 gen(2026);
    std::uniform_int_distribution<int> fixed(-15, 15), subject(-6, 6);
    std::vector<int> values(static_cast<size_t>(Model.NumObs));
    values[0] = 55;
    const int first_subject_column = Model.TermStart[Model.NumFixedTerms + 1];
    for (int j = 2; j <= Model.NumObs; ++j)
      values[static_cast<size_t>(j - 1)] = j < first_subject_column ? fixed(gen) : subject(gen);
    SetParameters(values);
  }
};

// The mean of the scores whose factors[h] is at levels[h] for every h, which
// must be whole.
int64_t MeanOfScores(const std::vector<int>& factors, const std::vector<int>& levels) {
  int64_t sum = 0, count = 0;
  for (int obs = 1; obs <= Model.NumObs; ++obs) {
    bool in = true;
    for (size_t h = 0; h < factors.size(); ++h) in = in && LevelAt(obs, factors[h]) == levels[h];
    if (in) {
      sum += DataScore(Model, obs);
      ++count;
    }
  }
  EXPECT_GT(count, 0);
  EXPECT_EQ(sum % count, 0);
  return count > 0 ? sum / count : 0;
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The words of a line split at blanks.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

TEST_F(CellMeanRowsTest, EveryMeanIsTheMeanOfItsCellsScores) {
  BuildThreeFactors();
  const CellMeanRows rows = ComputeCellMeanRows(Model);
  EXPECT_EQ(rows.grand_mean, MeanOfScores({}, {}));
  // Every fixed term but the grand mean, in term order, with its factors.
  ASSERT_EQ(rows.terms.size(), 7u);
  const std::vector<std::vector<int>> factors = {{1}, {2}, {1, 2}, {3}, {1, 3}, {2, 3}, {1, 2, 3}};
  size_t cells = 0;
  for (size_t i = 0; i < rows.terms.size(); ++i) {
    const CellMeanTerm& term = rows.terms[i];
    EXPECT_EQ(term.term, static_cast<int>(i) + 2);
    ASSERT_EQ(term.factors, factors[i]);
    size_t expected_cells = 1;
    for (size_t h = 0; h < term.factors.size(); ++h) {
      EXPECT_EQ(term.levels[h], Model.Levels[term.factors[h]]);
      expected_cells *= static_cast<size_t>(term.levels[h]);
    }
    ASSERT_EQ(term.means.size(), expected_cells);
    std::vector<int> levels = CellLevels(term);
    for (const int64_t mean : term.means) {
      EXPECT_EQ(mean, MeanOfScores(term.factors, levels)) << CellLabel(term.factors, levels, " ");
      NextCell(term, levels);
    }
    // After the last cell the walk is back at the first.
    EXPECT_EQ(levels, CellLevels(term));
    cells += term.means.size();
  }
  EXPECT_EQ(cells, 3u + 2 + 6 + 3 + 9 + 6 + 18);
}

TEST_F(CellMeanRowsTest, TheReportPrintsTheRowsInOrderAtAnyDecimals) {
  BuildThreeFactors();
  for (const int decimals : {0, 2, 15}) {
    SetDecimalPlaces(static_cast<int16_t>(decimals));
    const CellMeanRows rows = ComputeCellMeanRows(Model);
    StringDest dest;
    WriteCellMeans(TheExercise(), dest, true);
    const std::vector<std::string> lines = LinesOf(dest.Text());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Cell:        Mean:");
    const auto value = [&](int64_t mean) { return ValueText(mean, 2, decimals, Out.ValueDivisor); };
    // At 15 decimals the grand mean fills its field and stands against the u.
    if (decimals < 14) {
      EXPECT_EQ(Words(lines[1]), (std::vector<std::string>{"u", value(rows.grand_mean)}));
    } else {
      EXPECT_EQ(lines[1], "u" + value(rows.grand_mean));
    }
    size_t at = 2;
    for (const CellMeanTerm& term : rows.terms) {
      std::vector<int> levels = CellLevels(term);
      for (const int64_t mean : term.means) {
        ASSERT_LT(at, lines.size());
        std::vector<std::string> expected;
        for (size_t h = 0; h < levels.size(); ++h)
          expected.push_back(LevelLabel(term.factors[h], levels[h]));
        expected.push_back(value(mean));
        EXPECT_EQ(Words(lines[at]), expected) << "decimals " << decimals;
        ++at;
        NextCell(term, levels);
      }
    }
    EXPECT_EQ(at, lines.size());
  }
}

TEST_F(CellMeanRowsTest, TheKeyAndTheFeedbackShowEveryRowWithTheGrandMean) {
  BuildThreeFactors();
  // At 14 decimals and more the grand mean's text fills the report's field.
  for (const int decimals : {0, 2, 14, 40}) {
    SetDecimalPlaces(static_cast<int16_t>(decimals));
    const CellMeanRows rows = ComputeCellMeanRows(Model);
    const auto value = [&](int64_t mean) {
      const std::string text = ValueText(mean, 2, decimals, Out.ValueDivisor);
      return text.substr(text.find_first_not_of(' '));
    };
    const std::string key = KeyTex(TheExercise(), {});
    const std::string feedback = [&] {
      StringDest quiz;
      WriteQuizQuestion(TheExercise(), quiz, "q", "", "", {});
      return quiz.Text().substr(quiz.Text().find("<generalfeedback"));
    }();
    std::string table = "$\\mu$ &  & " + value(rows.grand_mean) + " \\\\\n";
    std::string html = "<tr><td>u</td><td>" + value(rows.grand_mean) + "</td></tr>\n";
    for (const CellMeanTerm& term : rows.terms) {
      std::vector<int> levels = CellLevels(term);
      table += "\\hline\n";
      for (size_t cell = 0; cell < term.means.size(); ++cell) {
        std::string letters;
        for (const int k : term.factors) letters += FactorName(k);
        table += (cell == 0 ? letters : "") + " & " + CellLabel(term.factors, levels, "\\,") +
                 " & " + value(term.means[cell]) + " \\\\\n";
        html += "<tr><td>" + CellLabel(term.factors, levels, " ") + "</td><td>" +
                value(term.means[cell]) + "</td></tr>\n";
        NextCell(term, levels);
      }
    }
    EXPECT_NE(key.find("Term & Cell & Mean \\\\\n\\hline\n\\endhead\n\\hline\n\\endfoot\n" + table +
                       "\\end{longtable}\n"),
              std::string::npos)
        << "decimals " << decimals;
    EXPECT_NE(feedback.find("<tr><th>Cell</th><th>Mean</th></tr>\n" + html + "</table>\n"),
              std::string::npos)
        << "decimals " << decimals;
  }
}

}  // namespace
