// The cell means of an exercise as data: the grand mean and, for every fixed
// term, the exact mean of each of its cells (the marginal means of a factor
// are the cells of its main effect). Computed once from the parameter
// values; the plain report, the LaTeX key and the Moodle feedback render
// these rows, each in its own form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/model_state.h"

/// The cells of one fixed term and their means.
struct CellMeanTerm {
  int term = 0;                ///< the fixed term (2..NumFixedTerms)
  std::vector<int> factors;    ///< its factors, 1-based, increasing
  std::vector<int> levels;     ///< the number of levels of each of them
  std::vector<int64_t> means;  ///< a mean per cell, the last factor fastest
};

/// Every mean the cell means report shows, in its order. A mean is exact:
/// an integer in the units of the values (divided by the value divisor when
/// printed), summed in 64 bits, so a printed mean is the mean as computed.
struct CellMeanRows {
  int64_t grand_mean = 0;
  std::vector<CellMeanTerm> terms;  ///< the fixed terms 2.. in term order
};

/// The cell means of model (its design and estimates).
CellMeanRows ComputeCellMeanRows(const ModelState& model);

/// The level (1-based) of every factor of a term's cell, walked in the order
/// of its means: start with CellLevels(term), then NextCell after each mean.
std::vector<int> CellLevels(const CellMeanTerm& term);
/// Moves levels to the next cell of term (the last factor fastest).
void NextCell(const CellMeanTerm& term, std::vector<int>& levels);
