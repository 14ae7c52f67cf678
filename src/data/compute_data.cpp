// The data computation: one walk over every row of the decomposition matrix,
// forming each term's component over its columns, the score as their sum,
// and the total sum of squares. Components are exact in 32 bits (see
// CodeDot) and scores in 64, so a value outside the 16-bit range of the
// table is seen before it is stored.
#include "data/compute_data.h"

#include <cstdint>

#include "data/usage_record.h"
#include "model/decomp_matrix.h"
#include "model/model_state.h"
#include "platform/console.h"

namespace {

bool Fits16(int64_t v) { return v >= INT16_MIN && v <= INT16_MAX; }

}  // namespace

bool ComputeData() {
  Model.DataReady = false;
  if (!Model.Built) return false;
  Con().Write("Computing data ..");
  const int32_t N = Model.NumObs;
  const int T = Model.NumTerms;
  const int16_t* values = Model.Estimates.Data();
  int16_t* table = Model.DataDecomp.Data();
  double total = 0.0;
  for (int32_t obs = 1; obs <= N; ++obs) {
    const int16_t* row = Model.DecompMatrix.Row(obs);
    int64_t score = 0;
    for (int t = 1; t <= T; ++t) {
      const int32_t start = Model.TermStart[t];
      const int32_t c = CodeDot(row + start, values + start, Model.TermDf[t]);
      if (!Fits16(c)) return false;
      table[DataIndex(t, obs)] = static_cast<int16_t>(c);
      score += c;
    }
    if (!Fits16(score)) return false;
    table[obs] = static_cast<int16_t>(score);
    if (obs % 5 == 0) Con().Write(".");
    const auto y = static_cast<double>(score);
    total += y * y;
  }
  Model.TermSS[0] = total;
  Model.DataReady = true;
  // One record line per accepted data set (the record is silent, so writing
  // it after the computation changes nothing the user sees).
  WriteRecordLine();
  return true;
}
