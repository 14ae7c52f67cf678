// AS 183, the Wichmann-Hill generator.
//
// Three multiplicative congruential generators s_i <- a_i s_i mod m_i with
// (a, m) = (171, 30269), (172, 30307), (170, 30323) run side by side; the
// fractional part of s1/m1 + s2/m2 + s3/m3 is uniform on [0, 1) with a period
// of about 7e12. Each product a s mod m is formed without leaving 16 bits by
// Schrage's method: with m = a q + r (q = m div a, r = m mod a, r < q),
// a (s mod q) - r (s div q) equals a s mod m, or that minus m when negative.
// The three quotients are formed and added in extended precision and only the
// sum is rounded to a double, so that every draw is the one the algorithm
// defines, independent of the order of rounding in double arithmetic.
#include "units/random.h"

#include <chrono>
#include <cmath>
#include <random>

#include "settings/environment.h"

namespace {

int16_t Step(int16_t s, int a, int q, int r, int m) {
  int x = a * (s % q) - r * (s / q);
  if (x < 0) x += m;
  return static_cast<int16_t>(x);
}

}  // namespace

void SeedRandom(RandomState& random) {
  if (Env.Seeds) {
    const auto& s = *Env.Seeds;
    SetRandomSeeds(random, s[0], s[1], s[2]);
    return;
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  std::mt19937 clock_gen(static_cast<std::mt19937::result_type>(ms));
  std::uniform_int_distribution<int> seed(0, 29999);
  const int s1 = seed(clock_gen);
  const int s2 = seed(clock_gen);
  const int s3 = seed(clock_gen);
  SetRandomSeeds(random, s1, s2, s3);
}

void SetRandomSeeds(RandomState& random, int s1, int s2, int s3) {
  random.s1 = static_cast<int16_t>(s1);
  random.s2 = static_cast<int16_t>(s2);
  random.s3 = static_cast<int16_t>(s3);
}

std::array<int, 3> RandomSeeds(const RandomState& random) {
  return {random.s1, random.s2, random.s3};
}

double RandomReal(RandomState& random, double lo, double hi) {
  random.s1 = Step(random.s1, 171, 177, 2, 30269);
  random.s2 = Step(random.s2, 172, 176, 35, 30307);
  random.s3 = Step(random.s3, 170, 178, 63, 30323);
  const long double sum = static_cast<long double>(random.s1) / 30269.0L +
                          static_cast<long double>(random.s2) / 30307.0L +
                          static_cast<long double>(random.s3) / 30323.0L;
  const auto u = static_cast<double>(sum);
  const double r = u - std::trunc(u);
  return lo + (hi - lo) * r;
}

int16_t RandomInt(RandomState& random, int16_t n) {
  const double x = RandomReal(random, 0.0, n);
  int k = static_cast<int>(std::trunc(x)) + 1;
  if (k > n) k = n;
  return static_cast<int16_t>(k);
}
