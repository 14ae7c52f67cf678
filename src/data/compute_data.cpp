// The data computation. Every code is -1, 0 or +1 and every parameter value
// an integer, so each component (a term's share of a score) and each score
// are exact integers: the score of an observation is the sum over all
// columns of its row's code times the column's value, and the component of
// a term the same sum over the term's columns. The components of a term are
// the entries of its effect table at the observations' levels
// (model/term_effects.h), which gives the same integers as the row sums
// without forming a row. Components are formed in 32 bits and scores in 64;
// both must fit the 16-bit table, and a data set with one that does not is
// refused rather than stored wrapped.
#include "data/compute_data.h"

#include <cstdint>
#include <vector>

#include "data/usage_record.h"
#include "model/model_state.h"
#include "model/term_effects.h"
#include "units/progress.h"

namespace {

bool Fits16(int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

}  // namespace

bool DecomposeScores(bool progress) {
  if (!Model.Built) return false;
  const int32_t N = Model.NumObs;
  const int T = Model.NumTerms;
  std::vector<int64_t> scores(static_cast<size_t>(N), 0);
  std::vector<int32_t> components(static_cast<size_t>(N));
  bool fits = true;
  // The table is held term by term, so each term's components are one run.
  for (int t = 1; t <= T; ++t) {
    const std::vector<int32_t> effects = TermEffects(t);
    TermComponents(t, effects, components.data());
    int16_t* dest = Model.DataDecomp.Data() + DataIndex(t, 1);
    for (int32_t i = 0; i < N; ++i) {
      const int32_t c = components[static_cast<size_t>(i)];
      if (Fits16(c)) {
        dest[i] = static_cast<int16_t>(c);
      } else {
        dest[i] = 0;
        fits = false;
      }
      scores[static_cast<size_t>(i)] += c;
    }
    Model.TermSS[t] = TermSumOfSquares(t, effects, components.data());
  }
  // The scores and their sum of squares, observation by observation.
  double total = 0.0;
  for (int32_t obs = 1; obs <= N; ++obs) {
    int64_t score = scores[static_cast<size_t>(obs - 1)];
    total += static_cast<double>(score) * static_cast<double>(score);
    if (!Fits16(score)) {
      fits = false;
      score = 0;
    }
    Model.DataDecomp[obs] = static_cast<int16_t>(score);
    if (progress) Progress().Step(obs);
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
