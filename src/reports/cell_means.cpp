#include "reports/cell_means.h"

#include <cstdint>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "model/term_effects.h"
#include "reports/value_writer.h"
#include "screen/paging.h"
#include "settings/output_settings.h"

// The mean of a cell of fixed term s is the grand mean plus the effect, at
// that cell, of every term whose factors are a subset of those of s. Fixed
// term t stands for the factors whose bits are set in t - 1 (bit k - 1 for
// factor k), so those terms are 1 + m for the non-empty submasks m of s - 1;
// the factor sets are taken from the bits, not from the names, which are cut
// to 10 letters in the largest designs. The effects of a term at every
// combination of its levels are its effect table (model/term_effects.h:
// below the last level a parameter value, at the last level minus the sum
// over the others, since the effects of a factor sum to zero), laid out with
// the last factor fastest. The cells of s are visited in that order too, and
// the place of the cell in the table of each submask term follows the
// visit by the strides of the factors it shares. Everything is summed in 64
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

// One term whose effect enters the means of the cells being visited: its
// effect table, the table stride of each factor of the visited term (0 for
// a factor it does not have) and the place of the current cell.
struct MeanPart {
  const int32_t* table = nullptr;
  std::vector<int64_t> stride;
  int64_t index = 0;
};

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

  std::vector<std::vector<int32_t>> effects(static_cast<size_t>(Model.NumFixedTerms) + 1);
  for (int t = 2; t <= Model.NumFixedTerms; ++t) effects[static_cast<size_t>(t)] = TermEffects(t);

  LineText line;
  std::vector<MeanPart> parts;
  for (int s = 2; s <= Model.NumFixedTerms; ++s) {
    const uint32_t mask = static_cast<uint32_t>(s - 1);
    const std::vector<int> factors = FactorsOf(mask);
    const size_t places = factors.size();
    parts.clear();
    for (uint32_t m = mask; m != 0; m = (m - 1) & mask) {
      MeanPart part;
      part.table = effects[m + 1].data();
      part.stride.assign(places, 0);
      int64_t stride = 1;
      for (size_t h = places; h-- > 0;) {
        const int k = factors[h];
        if ((m >> (k - 1)) & 1u) {
          part.stride[h] = stride;
          stride *= Model.Levels[k];
        }
      }
      parts.push_back(std::move(part));
    }
    // The cells run with the last factor fastest.
    std::vector<int> counter(places, 1);
    for (;;) {
      int64_t mean = Model.Estimates[1];
      for (const MeanPart& part : parts) mean += part.table[part.index];
      line.Clear();
      for (size_t h = 0; h < places; ++h) {
        line.AppendChar(static_cast<char>('A' + factors[h] - 1));
        line.AppendInteger(counter[h]);
        line.AppendChar(' ');
      }
      line.AppendValue(mean, 19 - static_cast<int>(line.Size()), decimals, divisor);
      line.WriteTo(dest);
      dest.LineEnd();

      // Advance last-fastest; stop after the last cell.
      size_t h = places;
      while (h > 0 && counter[h - 1] >= Model.Levels[factors[h - 1]]) {
        --h;
        counter[h] = 1;
        for (MeanPart& part : parts) part.index -= (Model.Levels[factors[h]] - 1) * part.stride[h];
      }
      if (h == 0) break;
      ++counter[h - 1];
      for (MeanPart& part : parts) part.index += part.stride[h - 1];
    }
  }
}
