/*
 * Lists the cell means as text lines by walking each term's means and its level numbers in step,
 * so that every mean gets the labels of its own cell.
 */
#include "reports/cell_means.h"

#include <string>
#include <vector>

#include "model/factor_names.h"
#include "model/model_state.h"
#include "reports/value_writer.h"
#include "screen/paging.h"
#include "settings/output_settings.h"

void WriteCellMeans(const Exercise& ex, TextDest& dest, bool paged) {
  WriteCellMeanRows(ex, dest, paged, ComputeCellMeanRows(ex.model));
}

void WriteCellMeanRows(const Exercise& ex, TextDest& dest, bool paged, const CellMeanRows& rows) {
  const int decimals = PrintDecimals(ex);
  const double divisor = ex.out.ValueDivisor;
  EmptyLineUnlessPaged(dest, paged);
  dest.Write("Cell:        Mean:");
  dest.LineEnd();
  dest.Write("u");
  WriteWideValue(dest, rows.grand_mean, 18, decimals, divisor);
  dest.LineEnd();

  // Every level's label, formed once: a design of many factors has hundreds
  // of thousands of cells, each labelled by several levels.
  std::vector<std::vector<std::string>> labels(static_cast<size_t>(ex.model.NumFactors) + 1);
  for (int k = 1; k <= ex.model.NumFactors; ++k) {
    // Level 0 gets an empty entry so that the 1-based level numbers index the labels directly.
    for (int l = 0; l <= ex.model.Levels[k]; ++l) {
      labels[static_cast<size_t>(k)].push_back(l == 0 ? std::string() : LevelLabel(k, l));
    }
  }
  LineText line;
  for (const CellMeanTerm& term : rows.terms) {
    std::vector<int> levels = CellLevels(term);
    for (const int64_t mean : term.means) {
      line.Clear();
      for (size_t h = 0; h < term.factors.size(); ++h) {
        line.Append(labels[static_cast<size_t>(term.factors[h])][static_cast<size_t>(levels[h])]);
        line.AppendChar(' ');
      }
      // The value gets what the labels leave of 19 columns, to line up with the grand mean (1 +
      // 18): labels taking 6 leave a width of 13.
      line.AppendValue(mean, 19 - static_cast<int>(line.Size()), decimals, divisor);
      line.WriteLineTo(dest);
      // Must run once per mean, or labels and values drift apart; after the last cell the levels
      // wrap back to all ones.
      NextCell(term, levels);
    }
  }
}
