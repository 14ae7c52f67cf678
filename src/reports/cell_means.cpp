#include "reports/cell_means.h"

#include <cstdint>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "reports/value_writer.h"
#include "screen/paging.h"
#include "settings/output_settings.h"

// The mean of a cell of fixed term s is the grand mean plus the effect, at
// that cell, of every term whose factors are a subset of those of s. Fixed
// term t stands for the factors whose bits are set in t - 1 (bit k - 1 for
// factor k), so those terms are 1 + m for the non-empty submasks m of s - 1;
// the factor sets are taken from the bits, not from the names, which are cut
// to 10 letters in the largest designs. A term's parameters form a block
// indexed by its factors, first factor slowest, each factor with its
// levels - 1 indices; the effect at a level below the last is the entry of
// that index, and at the last level it is minus the sum over the other
// levels, since the effects of a factor sum to zero. The block is narrowed
// one factor at a time until one value is left. Everything is summed in 64
// bits: the last-level effects of large terms may pass 16 bits, and a printed
// mean must be the mean as computed.

namespace {

// The factors (1-based, increasing) of the fixed term with factor mask m.
std::vector<int> FactorsOf(uint32_t mask) {
  std::vector<int> factors;
  for (int k = 1; mask != 0; ++k, mask >>= 1) {
    if (mask & 1u) factors.push_back(k);
  }
  return factors;
}

// Effect of fixed term c, whose factors are given, at the cell whose levels
// (by factor number) are given; v is the working vector, large enough for
// any fixed term.
int64_t EffectAt(int c, const std::vector<int>& factors_of_c,
                 const std::vector<int>& level_of_factor, std::vector<int64_t>& v) {
  const int32_t start = Model.TermStart[c];
  int32_t size = Model.TermDf[c];
  if (size <= 0) return 0;
  for (int32_t i = 1; i <= size; ++i) v[static_cast<size_t>(i)] = Model.Estimates[start + i - 1];
  for (int k : factors_of_c) {
    const int n = Model.Levels[k];
    const int32_t j = n - 1;
    if (j <= 0) return 0;
    const int32_t stride = size / j;
    if (stride <= 0) return 0;
    const int l = level_of_factor[static_cast<size_t>(k)];
    if (l < n) {
      for (int32_t i = 1; i <= stride; ++i)
        v[static_cast<size_t>(i)] = v[static_cast<size_t>((l - 1) * stride + i)];
    } else {
      for (int32_t i = 1; i <= stride; ++i) {
        int64_t sum = 0;
        for (int32_t e = 0; e < j; ++e) sum += v[static_cast<size_t>(e * stride + i)];
        v[static_cast<size_t>(i)] = -sum;
      }
    }
    size = stride;
  }
  return v[1];
}

}  // namespace

void WriteCellMeans(TextDest& dest, bool paged) {
  const int decimals = PrintDecimals();
  const double divisor = Out.ValueDivisor;
  EmptyLineUnlessPaged(dest, paged);
  dest.Write("Cell:        Mean:");
  dest.LineEnd();
  dest.Write("u");
  WriteValue(dest, Model.Estimates[1], 18, decimals, divisor);
  dest.LineEnd();

  // The working vector holds one fixed term's parameters.
  int32_t largest = 1;
  for (int t = 2; t <= Model.NumFixedTerms; ++t) {
    if (Model.TermDf[t] > largest) largest = Model.TermDf[t];
  }
  std::vector<int64_t> v(static_cast<size_t>(largest) + 1, 0);
  std::vector<int> level_of_factor(static_cast<size_t>(Model.NumFactors) + 1, 1);
  std::vector<std::vector<int>> term_factors(static_cast<size_t>(Model.NumFixedTerms) + 1);
  for (int t = 1; t <= Model.NumFixedTerms; ++t)
    term_factors[static_cast<size_t>(t)] = FactorsOf(static_cast<uint32_t>(t - 1));

  for (int s = 2; s <= Model.NumFixedTerms; ++s) {
    const uint32_t mask = static_cast<uint32_t>(s - 1);
    const std::vector<int>& factors = term_factors[static_cast<size_t>(s)];
    // The cells run with the last factor fastest.
    std::vector<int> counter(factors.size(), 1);
    for (;;) {
      std::string label;
      for (size_t h = 0; h < factors.size(); ++h) {
        label += static_cast<char>('A' + factors[h] - 1);
        label += std::to_string(counter[h]);
        label += ' ';
        level_of_factor[static_cast<size_t>(factors[h])] = counter[h];
      }
      int64_t mean = Model.Estimates[1];
      for (uint32_t m = mask; m != 0; m = (m - 1) & mask)
        mean += EffectAt(static_cast<int>(m) + 1, term_factors[m + 1], level_of_factor, v);
      dest.Write(label);
      WriteWideValue(dest, mean, 19 - static_cast<int>(label.size()), decimals, divisor);
      dest.LineEnd();

      // Advance last-fastest; stop after the last cell.
      size_t h = counter.size();
      while (h > 0 && counter[h - 1] >= Model.Levels[factors[h - 1]]) --h;
      if (h == 0) break;
      ++counter[h - 1];
      for (size_t e = h; e < counter.size(); ++e) counter[e] = 1;
    }
  }
}
