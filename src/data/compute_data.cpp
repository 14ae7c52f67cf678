// The data computation. Every code is -1, 0 or +1 and every parameter value
// an integer, so each component (a term's share of a score) and each score
// are exact integers: the score of an observation is the sum over all
// columns of its row's code times the column's value, and the component of
// a term the same sum over the term's columns. Components and scores are
// formed in 32 bits and must fit the 16-bit table; a data set with one that
// does not is refused rather than stored wrapped.
#include "data/compute_data.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/usage_record.h"
#include "model/decomp_matrix.h"
#include "model/model_state.h"
#include "units/progress.h"

namespace {

bool Fits16(int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

}  // namespace

bool DecomposeScores(bool progress) {
  if (!Model.Built) return false;
  const int32_t N = Model.NumObs;
  const int T = Model.NumTerms;
  const int16_t* values = Model.Estimates.Data();
  int16_t* table = Model.DataDecomp.Data();
  const int16_t* start = Model.TermStart.Data();
  const int16_t* df = Model.TermDf.Data();
  std::vector<double> sums(static_cast<size_t>(T) + 1, 0.0);
  // The table is held term by term, so the values of one observation lie N
  // entries apart. Rows are taken in blocks, and each block's values are
  // stored term by term, so that the stores run along the table as well.
  constexpr int32_t kBlock = 32;
  const size_t width = static_cast<size_t>(T) + 1;
  std::vector<int32_t> block(kBlock * width);
  bool fits = true;
  for (int32_t first = 1; first <= N; first += kBlock) {
    const int32_t rows = std::min(kBlock, N - first + 1);
    for (int32_t b = 0; b < rows; ++b) {
      const int16_t* row = Model.DecompMatrix.Row(first + b);
      int32_t* out = block.data() + static_cast<size_t>(b) * width;
      int64_t score = 0;
      for (int t = 1; t <= T; ++t) {
        const int32_t s = start[t];
        // Most terms of a many-factor design own a single column.
        const int32_t c =
            df[t] == 1 ? int32_t{row[s]} * values[s] : CodeDot(row + s, values + s, df[t]);
        out[t] = c;
        score += c;
        sums[static_cast<size_t>(t)] += static_cast<double>(c) * static_cast<double>(c);
      }
      sums[0] += static_cast<double>(score) * static_cast<double>(score);
      if (!Fits16(score)) {
        fits = false;
        score = 0;
      }
      out[0] = static_cast<int32_t>(score);
      if (progress) Progress().Step(first + b);
    }
    for (int t = 0; t <= T; ++t) {
      int16_t* dest = table + DataIndex(t, first);
      for (int32_t b = 0; b < rows; ++b) {
        const int32_t v = block[static_cast<size_t>(b) * width + static_cast<size_t>(t)];
        if (!Fits16(v)) fits = false;
        dest[b] = static_cast<int16_t>(Fits16(v) ? v : 0);
      }
    }
  }
  for (int t = 0; t <= T; ++t) Model.TermSS[t] = sums[static_cast<size_t>(t)];
  return fits;
}

bool ComputeData() {
  Model.DataReady = false;
  if (!Model.Built) return false;
  Progress().Begin(ProgressTask::kData, Model.NumObs);
  const bool fits = DecomposeScores(true);
  Progress().End();
  if (!fits) return false;
  Model.DataReady = true;
  // One record line per accepted data set (the record is silent, so writing
  // it after the computation changes nothing the user sees).
  WriteRecordLine();
  return true;
}
