// Builds the decomposition matrix row by row.
//
// Effect coding. A factor with L levels has L - 1 columns; column c is +1 at
// level c, -1 at the last level L and 0 elsewhere, so an observation at level
// a < L has the unit vector e_a in its main-effect block and one at level L
// has all -1. The subject term codes subjects 1..S - 1 of each group against
// subject S of the same group in the same way, with a block of S - 1 columns
// per group and zeros in every other group's block. An interaction's columns
// are the products of one column of each of its factors, the first factor
// slowest: the row's block of term c x k is the Kronecker product of the
// row's blocks of c and of k.
//
// Yates's order makes the fixed part of a row a sequence of such products:
// after factors 1..k the row prefix is R_k = R_(k-1) followed by
// R_(k-1) (x) v_k (each entry of R_(k-1) times the code vector v_k of factor
// k), because term 2^(k-1) + c is term c crossed with factor k and R_0 = [1]
// (the grand mean). The subject terms follow as R_W (x) v_subject, R_W being
// the first WithinCells entries (the within terms). Each row is thus written
// once from left to right, from the levels of its observation alone, which
// keeps the whole build one sequential pass over the matrix.
#include "model/decomp_matrix.h"

#include <algorithm>

#include "model/model_state.h"

ObservationLevels LevelsOfObservation(int32_t obs) {
  ObservationLevels at;
  const int W = Model.NumWithin, F = Model.NumFactors;
  int32_t o = obs - 1;
  int32_t w = o % Model.WithinCells;
  o /= Model.WithinCells;
  at.subject = o % Model.SubjectsPerGroup + 1;
  int32_t g = o / Model.SubjectsPerGroup;
  at.group = g + 1;
  for (int k = 1; k <= W; ++k) {
    at.level[k] = w % Model.Levels[k] + 1;
    w /= Model.Levels[k];
  }
  for (int k = W + 1; k <= F; ++k) {
    at.level[k] = g % Model.Levels[k] + 1;
    g /= Model.Levels[k];
  }
  return at;
}

namespace {

/// Writes prefix[1..len] (x) v, where v has d entries and is the unit vector
/// e_a for a <= d and all -1 for a = d + 1, at out[0 ..]; returns the end.
int16_t* AppendProduct(const int16_t* prefix, int32_t len, int32_t d, int32_t a, int16_t* out) {
  const auto width = static_cast<size_t>(d);
  const size_t total = static_cast<size_t>(len) * width;
  if (a <= d) {
    std::fill_n(out, total, int16_t{0});
    for (int32_t p = 1; p <= len; ++p) {
      out[static_cast<size_t>(p - 1) * width + static_cast<size_t>(a - 1)] = prefix[p];
    }
  } else {
    for (int32_t p = 1; p <= len; ++p) {
      std::fill_n(out + static_cast<size_t>(p - 1) * width, width,
                  static_cast<int16_t>(-prefix[p]));
    }
  }
  return out + total;
}

}  // namespace

void BuildDecompMatrix() {
  const int32_t N = Model.NumObs;
  if (N < 1 || Model.DecompMatrix.Size() != N) return;
  const int F = Model.NumFactors;
  const int32_t S = Model.SubjectsPerGroup;
  const int32_t within = Model.WithinCells;
  const int32_t groups = Model.NumGroups;
  const int32_t per_group = S - 1;  // subject columns of one group

  for (int32_t obs = 1; obs <= N; ++obs) {
    const ObservationLevels at = LevelsOfObservation(obs);
    int16_t* row = Model.DecompMatrix.Row(obs);
    row[0] = 0;
    row[1] = 1;
    int16_t* out = row + 2;
    int32_t len = 1;
    for (int k = 1; k <= F; ++k) {
      const int32_t d = Model.Levels[k] - 1;
      out = AppendProduct(row, len, d, at.level[k], out);
      len *= d + 1;
    }
    if (per_group > 0) {
      // R_W (x) v_subject: v_subject is zero outside this group's block, so
      // the subject columns are cleared at once and only that block is set.
      const auto width = static_cast<size_t>(groups) * static_cast<size_t>(per_group);
      const auto offset = static_cast<size_t>(at.group - 1) * static_cast<size_t>(per_group);
      std::fill_n(out, static_cast<size_t>(within) * width, int16_t{0});
      int16_t* block = out + offset;
      if (at.subject <= per_group) {
        block += at.subject - 1;
        for (int32_t p = 1; p <= within; ++p, block += width) *block = row[p];
      } else {
        const auto n = static_cast<size_t>(per_group);
        for (int32_t p = 1; p <= within; ++p, block += width) {
          const auto x = static_cast<int16_t>(-row[p]);
          for (size_t q = 0; q < n; ++q) block[q] = x;
        }
      }
    }
  }
}
