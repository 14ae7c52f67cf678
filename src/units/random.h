// The random source of the whole program: the Wichmann-Hill generator
// (Applied Statistics algorithm AS 183) with three 16-bit seeds, seeded once
// at start-up from the clock or from the seed setting.
#pragma once

#include <array>
#include <cstdint>

/// Start values of the seeds (1, 1, 1) until SeedRandom runs.
void InitRandom();

/// Seeds the generator: from Env.Seeds when the seed setting gives them,
/// otherwise three draws uniform in 0..29999 from a clock-seeded generator.
void SeedRandom();

/// Sets the three seeds (each taken as a 16-bit value).
void SetRandomSeeds(int s1, int s2, int s3);

/// The current seeds s1, s2, s3.
std::array<int, 3> RandomSeeds();

/// One step of the generator: lo + (hi - lo) x r with r in [0, 1).
double RandomReal(double lo, double hi);

/// One step: uniform over 1..n for n >= 1; n itself for n < 1.
int16_t RandomInt(int16_t n);
