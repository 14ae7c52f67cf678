// The decomposition matrix: the effect-coded N x N design matrix of the
// saturated model, one row per observation and one column per parameter.
#pragma once

#include <cstdint>

/// The levels of every factor and the subject of one observation.
struct ObservationLevels {
  int32_t level[12] = {};  ///< level[k] of factor k = 1..F (1-based)
  int32_t subject = 0;     ///< subject within its group, 1..S
  int32_t group = 0;       ///< group, 1..NumGroups
};

/// Decodes observation obs (1..N) of the current model: the first within
/// factor changes fastest, then the other within factors, then the subject,
/// then the between factors in order (the last between factor slowest).
ObservationLevels LevelsOfObservation(int32_t obs);

/// Fills every entry Model.DecompMatrix.Row(obs)[col], obs, col = 1..N, of
/// the model that BuildModel has sized and allocated. Does nothing when the
/// matrix storage does not match NumObs.
void BuildDecompMatrix();

/// The sum of codes[j] x values[j] over j = 0..n - 1, exact: each product of
/// a code (-1, 0, +1) and a 16-bit value is at most 32768 in size and n is
/// at most 32767 columns, so the sum stays within 32 bits.
inline int32_t CodeDot(const int16_t* codes, const int16_t* values, int32_t n) {
  // Eight independent partial sums, so that the compiler can form them side
  // by side in vector registers; the partial sums are exact as well.
  int32_t part[8] = {};
  int32_t j = 0;
  for (; j + 8 <= n; j += 8) {
    for (int k = 0; k < 8; ++k) part[k] += int32_t{codes[j + k]} * values[j + k];
  }
  int32_t sum = 0;
  for (; j < n; ++j) sum += int32_t{codes[j]} * values[j];
  for (int k = 0; k < 8; ++k) sum += part[k];
  return sum;
}
