// The data computation. Every code is -1, 0 or +1 and every parameter value
// an integer, so each component (a term's share of a score) and each score
// are exact integers: the score of an observation is the sum over all
// columns of its row's code times the column's value, and the component of
// a term the same sum over the term's columns. The components of a term are
// the entries of its effect table at the observations' levels
// (model/term_effects.h), which gives the same integers as the row sums
// without forming a row. Components are formed in 32 bits and scores in 64;
// both must fit 16 bits, and a data set with one that does not is refused
// rather than shown wrapped. Only the scores and the effect tables are kept:
// the components are read from the tables when they are asked for
// (data/data_set.h).
#include "data/compute_data.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "data/usage_record.h"
#include "model/decomp_matrix.h"
#include "model/model_state.h"
#include "model/term_effects.h"
#include "units/progress.h"

namespace {

bool Fits16(int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

}  // namespace

namespace {

// The observations are taken in blocks, and in a block term by term: the
// block's scores stay in the cache while every term adds its components.
// Within a block the observations go in runs over the first digits of the
// observation order (the first within factors, fastest), whose table
// offsets each term works out once; the later digits step from run to run.
constexpr int32_t kRunLimit = 256;
constexpr int32_t kBlockSize = 2048;

struct TermWork {
  std::vector<int32_t> effects;
  std::vector<int32_t> run_offsets;  // table offset of each place in a run
  bool from_table = false;           // the sum of squares comes from the table
  double ss = 0.0;
};

}  // namespace

bool DecomposeScores(bool progress) {
  if (!Model.Built) return false;
  const int32_t N = Model.NumObs;
  const int T = Model.NumTerms;
  const int digits = Model.NumFactors + 1;
  int32_t radix[kMaxFactors + 1] = {};
  for (int p = 0; p < digits; ++p) radix[p] = ObservationRadix(p);
  // A run covers the first run_digits digits (at least the first).
  int run_digits = 1;
  int32_t run = radix[0];
  while (run_digits < digits && run * radix[run_digits] <= kRunLimit) run *= radix[run_digits++];

  std::vector<TermWork> work(static_cast<size_t>(T) + 1);
  bool fits = true;
  for (int t = 1; t <= T; ++t) {
    TermWork& w = work[static_cast<size_t>(t)];
    const auto& stride = Model.TermCodes[static_cast<size_t>(t)].digit_stride;
    w.effects = TermEffects(t);
    // Every entry of the table is the component of some observation (each
    // combination of the term's levels occurs), so the components fit 16
    // bits exactly when the table does.
    for (int32_t e : w.effects) fits = fits && Fits16(e);
    w.from_table = TableSumOfSquares(w.effects, &w.ss);
    if (!w.from_table) w.ss = 0.0;
    w.run_offsets.assign(static_cast<size_t>(run), 0);
    int32_t digit[kMaxFactors + 1] = {};
    int32_t offset = 0;
    for (int32_t i = 0; i < run; ++i) {
      w.run_offsets[static_cast<size_t>(i)] = offset;
      for (int p = 0; p < run_digits; ++p) {
        const int32_t step = stride[static_cast<size_t>(p)];
        if (++digit[p] < radix[p]) {
          offset += step;
          break;
        }
        offset -= (radix[p] - 1) * step;
        digit[p] = 0;
      }
    }
  }

  const int32_t block = std::max(run, kBlockSize / run * run);
  std::vector<int64_t> scores(static_cast<size_t>(block));
  std::vector<int32_t> values(static_cast<size_t>(run));
  double total = 0.0;
  for (int32_t first = 0; first < N; first += block) {
    const int32_t rows = std::min(block, N - first);  // a whole number of runs
    std::fill(scores.begin(), scores.end(), int64_t{0});
    // The later digits of the block's first observation.
    int32_t start_digit[kMaxFactors + 1] = {};
    int32_t q = first / run;
    for (int p = run_digits; p < digits; ++p) {
      start_digit[p] = q % radix[p];
      q /= radix[p];
    }
    for (int t = 1; t <= T; ++t) {
      TermWork& w = work[static_cast<size_t>(t)];
      const auto& stride = Model.TermCodes[static_cast<size_t>(t)].digit_stride;
      int32_t digit[kMaxFactors + 1] = {};
      int64_t index = 0;
      for (int p = run_digits; p < digits; ++p) {
        digit[p] = start_digit[p];
        index += int64_t{digit[p]} * stride[static_cast<size_t>(p)];
      }
      const int32_t* offsets = w.run_offsets.data();
      for (int32_t at = 0; at < rows; at += run) {
        const int32_t* table = w.effects.data() + index;
        for (int32_t i = 0; i < run; ++i) values[static_cast<size_t>(i)] = table[offsets[i]];
        int64_t* block_scores = scores.data() + at;
        for (int32_t i = 0; i < run; ++i) block_scores[i] += values[static_cast<size_t>(i)];
        if (!w.from_table) {
          for (int32_t i = 0; i < run; ++i) {
            const auto c = static_cast<double>(values[static_cast<size_t>(i)]);
            w.ss += c * c;
          }
        }
        for (int p = run_digits; p < digits; ++p) {
          const int32_t step = stride[static_cast<size_t>(p)];
          if (++digit[p] < radix[p]) {
            index += step;
            break;
          }
          index -= int64_t{radix[p] - 1} * step;
          digit[p] = 0;
        }
      }
    }
    // The block's scores and their squares, observation by observation.
    for (int32_t i = 0; i < rows; ++i) {
      const int32_t obs = first + i + 1;
      int64_t score = scores[static_cast<size_t>(i)];
      total += static_cast<double>(score) * static_cast<double>(score);
      if (!Fits16(score)) {
        fits = false;
        score = 0;
      }
      Model.Scores[obs] = static_cast<int16_t>(score);
      if (progress) Progress().Step(obs);
    }
  }
  Model.DataEffects.assign(static_cast<size_t>(T) + 1, {});
  for (int t = 1; t <= T; ++t) {
    Model.TermSS[t] = work[static_cast<size_t>(t)].ss;
    Model.DataEffects[static_cast<size_t>(t)] = std::move(work[static_cast<size_t>(t)].effects);
  }
  Model.TermSS[0] = total;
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
