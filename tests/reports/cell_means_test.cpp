// The cell means report: whole texts, and every mean against the scores.
#include "reports/cell_means.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "reports/exercise.h"
#include "reports/report_fixture.h"

class CellMeansTest : public ConsoleTest {};

TEST_F(CellMeansTest, SmallExample) {
  BuildSmallExample();
  const std::string body =
      "Cell:        Mean:\n"
      "u              50\n"
      "A1             53\n"
      "A2             47\n"
      "B1             48\n"
      "B2             52\n"
      "A1 B1          52\n"
      "A1 B2          54\n"
      "A2 B1          44\n"
      "A2 B2          50\n";
  StringDest screen;
  WriteCellMeans(TheExercise(), screen, true);
  EXPECT_EQ(screen.Text(), body);
  // To a file the report starts with an empty line.
  StringDest file;
  WriteCellMeans(TheExercise(), file, false);
  EXPECT_EQ(file.Text(), "\n" + body);
}

TEST_F(CellMeansTest, ThreeLevelsRunLastLetterFastestWithDecimals) {
  BuildWorkedExampleOne();
  SetDecimalPlaces(1);
  StringDest dest;
  WriteCellMeans(TheExercise(), dest, true);
  // A: 4, -1, -3; B: 2, -2; AB: 1, 0, -1 at B1 and the opposite at B2.
  EXPECT_EQ(dest.Text(),
            "Cell:        Mean:\n"
            "u             6.0\n"
            "A1            6.4\n"
            "A2            5.9\n"
            "A3            5.7\n"
            "B1            6.2\n"
            "B2            5.8\n"
            "A1 B1         6.7\n"
            "A1 B2         6.1\n"
            "A2 B1         6.1\n"
            "A2 B2         5.7\n"
            "A3 B1         5.8\n"
            "A3 B2         5.6\n");
}

TEST_F(CellMeansTest, EveryPrintedMeanIsTheMeanOfItsScores) {
  // Three factors with 3 levels, so that every last-level rule and every
  // interaction block is exercised; random parameters.
  BuildReportDesign(2, 1, 2, {3, 3, 3});
  std::mt19937 gen(12345);
  std::uniform_int_distribution<int> fixed(-19, 20), subject(-9, 10);
  std::vector<int> values(static_cast<size_t>(Model.NumObs));
  values[0] = 70;
  const int first_subject_column = Model.TermStart[Model.NumFixedTerms + 1];
  for (int j = 2; j <= Model.NumObs; ++j)
    values[static_cast<size_t>(j - 1)] = j < first_subject_column ? fixed(gen) : subject(gen);
  SetParameters(values);

  StringDest dest;
  WriteCellMeans(TheExercise(), dest, false);
  std::istringstream lines(dest.Text());
  std::string line;
  std::getline(lines, line);
  ASSERT_EQ(line, "");
  std::getline(lines, line);
  ASSERT_EQ(line, "Cell:        Mean:");
  int checked = 0;
  while (std::getline(lines, line)) {
    ASSERT_EQ(line.size(), 17u) << line;
    std::map<int, int> cell;  // factor -> level
    std::istringstream words(line);
    std::string word;
    long printed = 0;
    while (words >> word) {
      if (word[0] >= 'A' && word[0] <= 'Z') {
        cell[word[0] - 'A' + 1] = std::stoi(word.substr(1));
      } else if (word != "u") {
        printed = std::stol(word);
      }
    }
    long sum = 0, count = 0;
    for (int obs = 1; obs <= Model.NumObs; ++obs) {
      bool in = true;
      for (auto [k, level] : cell) in = in && LevelAt(obs, k) == level;
      if (in) {
        sum += DataScore(Model, obs);
        ++count;
      }
    }
    ASSERT_GT(count, 0);
    ASSERT_EQ(sum % count, 0) << line;
    EXPECT_EQ(printed, sum / count) << line;
    ++checked;
  }
  // u, 3 x 3 main-effect cells, 3 x 9 two-way cells, 27 three-way cells.
  EXPECT_EQ(checked, 1 + 9 + 27 + 27);
}

TEST_F(CellMeansTest, ElevenFactorInteractionKeepsAllItsFactors) {
  // Eleven 2-level factors (7 within, 4 between), one subject per group: the
  // stored name of the 11-factor interaction is cut to ABCDEFGHIJ, but its
  // cells still run over all 11 factors, and each is a single observation
  // whose score is the cell mean.
  BuildReportDesign(7, 4, 1, std::vector<int16_t>(11, 2));
  ASSERT_EQ(Model.NumObs, 2048);
  ASSERT_EQ(Model.TermName[2048], "ABCDEFGHIJ");
  std::mt19937 gen(7);
  std::uniform_int_distribution<int> effect(-3, 3);
  std::vector<int> values(2048);
  values[0] = 60;
  for (size_t j = 1; j < values.size(); ++j) values[j] = effect(gen);
  SetParameters(values);

  StringDest dest;
  WriteCellMeans(TheExercise(), dest, false);
  std::vector<std::string> lines;
  std::istringstream in(dest.Text());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Empty line, head, u, and 3^11 - 1 cells over all the fixed terms.
  ASSERT_EQ(lines.size(), 3u + 177146u);
  for (size_t i = lines.size() - 2048; i < lines.size(); ++i) {
    std::istringstream words(lines[i]);
    std::string word;
    int obs = 1, factor = 0;
    long printed = 0;
    while (words >> word) {
      if (word[0] >= 'A' && word[0] <= 'Z') {
        ASSERT_EQ(word[0], 'A' + factor) << lines[i];
        obs += (std::stoi(word.substr(1)) - 1) << factor;
        ++factor;
      } else {
        printed = std::stol(word);
      }
    }
    ASSERT_EQ(factor, 11) << lines[i];
    EXPECT_EQ(printed, DataScore(Model, obs)) << lines[i];
  }
}
