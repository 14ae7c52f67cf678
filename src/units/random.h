// The random source of the whole program: the Wichmann-Hill generator
// (Applied Statistics algorithm AS 183) with three 16-bit seeds, seeded once
// at start-up from the clock or from the seed setting.
#pragma once

#include <array>
#include <cstdint>

/// The three seeds of one random source: an exercise holds its own, so
/// that exercises made at once never draw from each other's stream. A value
/// starts at (1, 1, 1), the seeds before SeedRandom.
struct RandomState {
  int16_t s1 = 1, s2 = 1, s3 = 1;
};

/// Seeds the generator: from Env.Seeds when the seed setting gives them,
/// otherwise three draws uniform in 0..29999 from a clock-seeded generator.
void SeedRandom(RandomState& random);

/// Sets the three seeds (each taken as a 16-bit value).
void SetRandomSeeds(RandomState& random, int s1, int s2, int s3);

/// The current seeds s1, s2, s3.
std::array<int, 3> RandomSeeds(const RandomState& random);

/// One step of the generator: lo + (hi - lo) x r with r in [0, 1).
double RandomReal(RandomState& random, double lo, double hi);

/// One step: uniform over 1..n for n >= 1; n itself for n < 1.
int16_t RandomInt(RandomState& random, int16_t n);
