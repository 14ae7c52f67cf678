#include "reports/cell_means.h"

#include <cstdint>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "reports/value_writer.h"
#include "screen/paging.h"
#include "settings/output_settings.h"

// The mean of a cell of fixed term s is the grand mean plus the effect, at
// that cell, of every term whose factors are a subset of those of s (they all
// lie between terms 2 and s in Yates's order). A term's parameters form a
// block indexed by its factors, first letter slowest, each factor with its
// levels - 1 indices; the effect at a level below the last is the entry of
// that index, and at the last level it is minus the sum over the other
// levels, since the effects of a factor sum to zero. The block is narrowed
// one factor at a time until one value is left. Everything is summed in 64
// bits: the last-level effects of large terms may pass 16 bits, and a printed
// mean must be the mean as computed.

namespace {

int FactorOf(char letter) { return letter - 'A' + 1; }

// Effect of term c at the cell whose levels (by factor number) are given.
int64_t EffectAt(int c, const std::vector<int>& level_of_factor, std::vector<int64_t>& v) {
  const int32_t start = Model.TermStart[c];
  int32_t size = Model.TermDf[c];
  if (size <= 0) return 0;
  for (int32_t i = 1; i <= size; ++i) v[static_cast<size_t>(i)] = Model.Estimates[start + i - 1];
  for (char letter : Model.TermName[static_cast<size_t>(c)]) {
    const int k = FactorOf(letter);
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

// True when every letter of a occurs in b.
bool LettersWithin(const std::string& a, const std::string& b) {
  for (char ch : a) {
    if (b.find(ch) == std::string::npos) return false;
  }
  return true;
}

}  // namespace

void WriteCellMeans(TextDest& dest, bool paged) {
  const int decimals = PrintDecimals();
  const double divisor = Out.ValueDivisor;
  if (!paged) EndLine(dest, paged);
  dest.Write("Cell:        Mean:");
  EndLine(dest, paged);
  dest.Write("u");
  WriteValue(dest, Model.Estimates[1], 18, decimals, divisor);
  EndLine(dest, paged);

  // The working vector holds one fixed term's parameters.
  int32_t largest = 1;
  for (int t = 2; t <= Model.NumFixedTerms; ++t) {
    if (Model.TermDf[t] > largest) largest = Model.TermDf[t];
  }
  std::vector<int64_t> v(static_cast<size_t>(largest) + 1, 0);
  std::vector<int> level_of_factor(static_cast<size_t>(Model.NumFactors) + 1, 1);

  for (int s = 2; s <= Model.NumFixedTerms; ++s) {
    const std::string& name = Model.TermName[static_cast<size_t>(s)];
    std::vector<int> factors;
    for (char letter : name) factors.push_back(FactorOf(letter));
    // The cells run with the last letter fastest.
    std::vector<int> counter(factors.size(), 1);
    for (;;) {
      std::string label;
      for (size_t h = 0; h < factors.size(); ++h) {
        label += name[h];
        label += std::to_string(counter[h]);
        label += ' ';
        level_of_factor[static_cast<size_t>(factors[h])] = counter[h];
      }
      int64_t mean = Model.Estimates[1];
      for (int c = 2; c <= s; ++c) {
        if (LettersWithin(Model.TermName[static_cast<size_t>(c)], name))
          mean += EffectAt(c, level_of_factor, v);
      }
      dest.Write(label);
      WriteWideValue(dest, mean, 19 - static_cast<int>(label.size()), decimals, divisor);
      EndLine(dest, paged);

      // Advance last-fastest; stop after the last cell.
      size_t h = counter.size();
      while (h > 0 && counter[h - 1] >= Model.Levels[factors[h - 1]]) --h;
      if (h == 0) break;
      ++counter[h - 1];
      for (size_t e = h; e < counter.size(); ++e) counter[e] = 1;
    }
  }
}
