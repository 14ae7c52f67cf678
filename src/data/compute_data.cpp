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
#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "data/usage_record.h"
#include "model/decomp_matrix.h"
#include "model/model_state.h"
#include "model/term_effects.h"
#include "units/progress.h"

namespace {

bool Fits16(int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

// The scores by summing tables, not observations.
//
// Each term's effect table depends on a set of the observation digits (its
// mask: the digits of its factors, and for a subject term the subject and
// every between factor), and a score is the sum over the terms of their
// entries at the observation's digits. Laid out in one common order (the
// digits of the mask, lowest first and fastest, as in the observation
// order), a table over mask A is broadcast to mask A + {p} by repeating it
// along digit p. Taking the digits one at a time and, at digit p, adding
// every table whose mask lacks p into the table of the mask with it, leaves
// after the last digit one table over every digit: the scores, in
// observation order. The tables merge as they grow, so the work is the size
// of the tables a few times over, not N x T.
struct DigitTable {
  std::vector<int64_t> sums;
  int32_t radix[kMaxFactors + 1] = {};  // 1 for a digit outside the mask
};

// The effect table of a term in the common order of its mask.
void AddInCommonOrder(const std::vector<int32_t>& effects,
                      const std::array<int32_t, kMaxFactors + 1>& stride, const int32_t* radix,
                      int digits, std::map<uint32_t, DigitTable>& tables) {
  uint32_t mask = 0;
  int64_t size = 1;
  for (int p = 0; p < digits; ++p) {
    if (radix[p] > 1 && stride[static_cast<size_t>(p)] != 0) {
      mask |= uint32_t{1} << p;
      size *= radix[p];
    }
  }
  DigitTable& table = tables[mask];
  if (table.sums.empty()) {
    table.sums.assign(static_cast<size_t>(size), 0);
    for (int p = 0; p < digits; ++p) table.radix[p] = (mask >> p & 1) != 0 ? radix[p] : 1;
  }
  int32_t digit[kMaxFactors + 1] = {};
  int64_t index = 0;
  for (int64_t at = 0; at < size; ++at) {
    table.sums[static_cast<size_t>(at)] += effects[static_cast<size_t>(index)];
    for (int p = 0; p < digits; ++p) {
      if ((mask >> p & 1) == 0) continue;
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

// Adds every table whose mask lacks digit p into the table of its mask with
// p, repeating it along p; the tables without p are gone afterwards.
void BroadcastDigit(int p, const int32_t* radix, int digits,
                    std::map<uint32_t, DigitTable>& tables) {
  const uint32_t bit = uint32_t{1} << p;
  std::vector<uint32_t> sources;
  for (const auto& [mask, table] : tables) {
    if ((mask & bit) == 0) sources.push_back(mask);
  }
  for (uint32_t mask : sources) {
    DigitTable from = std::move(tables[mask]);
    tables.erase(mask);
    DigitTable& to = tables[mask | bit];
    if (to.sums.empty()) {
      to.sums.assign(from.sums.size() * static_cast<size_t>(radix[p]), 0);
      std::copy_n(from.radix, digits, to.radix);
      to.radix[p] = radix[p];
    }
    // inner: the entries of the digits below p; outer: those above.
    size_t inner = 1;
    for (int q = 0; q < p; ++q) inner *= static_cast<size_t>(from.radix[q]);
    const size_t outer = from.sums.size() / inner;
    const auto r = static_cast<size_t>(radix[p]);
    for (size_t o = 0; o < outer; ++o) {
      const int64_t* src = from.sums.data() + o * inner;
      for (size_t k = 0; k < r; ++k) {
        int64_t* dst = to.sums.data() + (o * r + k) * inner;
        for (size_t i = 0; i < inner; ++i) dst[i] += src[i];
      }
    }
  }
}

}  // namespace

bool DecomposeScores(ModelState& model, bool progress) {
  if (!model.Built) return false;
  MarkDataChanged(model);
  const int32_t N = model.NumObs;
  const int T = model.NumTerms;
  const int digits = model.NumFactors + 1;
  int32_t radix[kMaxFactors + 1] = {};
  for (int p = 0; p < digits; ++p) radix[p] = ObservationRadix(model, p);

  bool fits = true;
  std::map<uint32_t, DigitTable> tables;
  model.DataEffects.assign(static_cast<size_t>(T) + 1, {});
  for (int t = 1; t <= T; ++t) {
    std::vector<int32_t> effects = TermEffects(model, t);
    // Every entry of the table is the component of some observation (each
    // combination of the term's levels occurs), so the components fit 16
    // bits exactly when the table does.
    for (int32_t e : effects) fits = fits && Fits16(e);
    model.TermSS[t] = TermSumOfSquares(model, t, effects);
    AddInCommonOrder(effects, model.TermCodes[static_cast<size_t>(t)].digit_stride, radix, digits,
                     tables);
    model.DataEffects[static_cast<size_t>(t)] = std::move(effects);
  }
  for (int p = 0; p < digits; ++p) {
    if (radix[p] > 1) BroadcastDigit(p, radix, digits, tables);
  }
  const std::vector<int64_t>& scores = tables.begin()->second.sums;

  // The scores and their squares, observation by observation.
  double total = 0.0;
  for (int32_t obs = 1; obs <= N; ++obs) {
    int64_t score = scores[static_cast<size_t>(obs - 1)];
    total += static_cast<double>(score) * static_cast<double>(score);
    if (!Fits16(score)) {
      fits = false;
      score = 0;
    }
    model.Scores[obs] = static_cast<int16_t>(score);
    if (progress) Progress().Step(obs);
  }
  model.TermSS[0] = total;
  return fits;
}

bool ComputeData(ModelState& model, const RunSettings& run) {
  model.DataReady = false;
  MarkDataChanged(model);
  if (!model.Built) return false;
  Progress().Begin(ProgressTask::kData, model.NumObs);
  const bool fits = DecomposeScores(model, true);
  Progress().End();
  if (!fits) return false;
  model.DataReady = true;
  // One record line per accepted data set (the record is silent, so writing
  // it after the computation changes nothing the user sees).
  WriteRecordLine(run, model);
  return true;
}
