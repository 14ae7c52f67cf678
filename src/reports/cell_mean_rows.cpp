#include "reports/cell_mean_rows.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "model/model_state.h"
#include "model/term_effects.h"

// The mean of a cell of fixed term s is the grand mean plus the effect, at
// that cell, of every term whose factors are a subset of those of s. Fixed
// term t stands for the factors whose bits are set in t - 1 (bit k - 1 for
// factor k), so those terms are 1 + m for the submasks m of s - 1; the
// factor sets are taken from the bits, not from the names, which are cut to
// 10 letters in the largest designs. The effects of a term at every
// combination of its levels are its effect table (model/term_effects.h:
// below the last level a parameter value, at the last level minus the sum
// over the others, since the effects of a factor sum to zero), laid out with
// the last factor fastest, the order in which the cells are listed.
//
// The sums over the submasks are formed for all terms at once, one factor
// at a time: for factor k, the table of every mask holding k gains the
// table of the mask without k, spread along k's axis. After every factor,
// the table of mask m holds at each cell the effects of all submasks of m
// there. Everything is summed exactly in 64 bits: the last-level effects of
// large terms may pass 16 bits, and a printed mean must be the mean as
// computed.

namespace {

// The factors (1-based, increasing) of the fixed term with factor mask m.
std::vector<int> FactorsOf(uint32_t mask) {
  std::vector<int> factors;
  for (int k = 1; mask != 0; ++k, mask >>= 1) {
    if (mask & 1u) factors.push_back(k);
  }
  return factors;
}

// The table of every factor mask: at each cell of its factors, the sum of
// the effects there of every term whose factors are a subset (mask 0, the
// grand mean's place, holds 0).
std::vector<std::vector<int64_t>> SubsetSums(const ModelState& model) {
  const int F = model.NumFactors;
  const auto masks = static_cast<uint32_t>(model.NumFixedTerms);
  std::vector<std::vector<int64_t>> sums(masks);
  sums[0].assign(1, 0);
  for (uint32_t m = 1; m < masks; ++m) {
    const std::vector<int32_t> effects = TermEffects(model, static_cast<int>(m) + 1);
    sums[m].assign(effects.begin(), effects.end());
  }
  for (int k = 1; k <= F; ++k) {
    const uint32_t bit = 1u << (k - 1);
    const auto levels = static_cast<size_t>(model.Levels[k]);
    for (uint32_t m = 1; m < masks; ++m) {
      if ((m & bit) == 0) continue;
      // k's axis: the cells of the factors before it (outer) and after it
      // (inner) around it.
      size_t inner = 1;
      for (int j = k + 1; j <= F; ++j) {
        if ((m >> (j - 1)) & 1u) inner *= static_cast<size_t>(model.Levels[j]);
      }
      const std::vector<int64_t>& from = sums[m & ~bit];
      std::vector<int64_t>& to = sums[m];
      const size_t outer = from.size() / inner;
      for (size_t o = 0; o < outer; ++o) {
        for (size_t l = 0; l < levels; ++l) {
          int64_t* cell = to.data() + (o * levels + l) * inner;
          const int64_t* part = from.data() + o * inner;
          for (size_t i = 0; i < inner; ++i) cell[i] += part[i];
        }
      }
    }
  }
  return sums;
}

}  // namespace

CellMeanRows ComputeCellMeanRows(const ModelState& model) {
  CellMeanRows rows;
  rows.grand_mean = model.Estimates[1];
  std::vector<std::vector<int64_t>> sums = SubsetSums(model);
  for (int s = 2; s <= model.NumFixedTerms; ++s) {
    const auto mask = static_cast<uint32_t>(s - 1);
    CellMeanTerm term;
    term.term = s;
    term.factors = FactorsOf(mask);
    for (const int k : term.factors) term.levels.push_back(model.Levels[k]);
    // Every sum is formed: each table becomes its term's means.
    term.means = std::move(sums[mask]);
    for (int64_t& mean : term.means) mean += rows.grand_mean;
    rows.terms.push_back(std::move(term));
  }
  return rows;
}

std::vector<int> CellLevels(const CellMeanTerm& term) {
  return std::vector<int>(term.factors.size(), 1);
}

void NextCell(const CellMeanTerm& term, std::vector<int>& levels) {
  size_t h = levels.size();
  while (h > 0 && levels[h - 1] >= term.levels[h - 1]) levels[--h] = 1;
  if (h > 0) ++levels[h - 1];
}
