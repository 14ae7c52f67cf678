// The random source: known draws of AS 183, and a stream of draws checked
// against the algorithm computed independently in exact integer arithmetic.
#include "units/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "settings/environment.h"
#include "test_support.h"

namespace {

class RandomTest : public ConsoleTest {
 protected:
  void TearDown() override {
    Env = EnvironmentSettings{};
    ConsoleTest::TearDown();
  }
};

TEST_F(RandomTest, FirstStepFromOnesGivesTheKnownSeedsAndDraw) {
  SetRandomSeeds(Seeds, 1, 1, 1);
  EXPECT_EQ(RandomInt(Seeds, 50), 1);
  EXPECT_EQ(RandomSeeds(Seeds), (std::array<int, 3>{171, 172, 170}));
  SetRandomSeeds(Seeds, 1, 1, 1);
  EXPECT_NEAR(RandomReal(Seeds, 0.0, 1.0), 171.0 / 30269 + 172.0 / 30307 + 170.0 / 30323, 1e-15);
  EXPECT_NEAR(171.0 / 30269 + 172.0 / 30307 + 170.0 / 30323, 0.016931, 1e-6);
}

TEST_F(RandomTest, ZeroSeedStaysZeroWhileTheOthersRun) {
  SetRandomSeeds(Seeds, 0, 5, 7);
  for (int i = 0; i < 100; ++i) {
    const double r = RandomReal(Seeds, 0.0, 1.0);
    EXPECT_GE(r, 0.0);
    EXPECT_LT(r, 1.0);
    EXPECT_EQ(RandomSeeds(Seeds)[0], 0);
  }
  EXPECT_NE(RandomSeeds(Seeds)[1], 5);
}

TEST_F(RandomTest, SmallAndNonPositiveArgumentsStillAdvance) {
  struct Case {
    int16_t n, want;
  };
  const Case cases[] = {{1, 1}, {0, 0}, {-5, -5}, {-32768, -32768}};
  for (const auto& c : cases) {
    SetRandomSeeds(Seeds, 123, 4567, 8910);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(RandomInt(Seeds, c.n), c.want) << "n = " << c.n;
    SetRandomSeeds(Seeds, 123, 4567, 8910);
    for (int i = 0; i < 20; ++i) RandomReal(Seeds, 0.0, 1.0);
    const auto after_reals = RandomSeeds(Seeds);
    SetRandomSeeds(Seeds, 123, 4567, 8910);
    for (int i = 0; i < 20; ++i) RandomInt(Seeds, c.n);
    EXPECT_EQ(RandomSeeds(Seeds), after_reals) << "one step per call, n = " << c.n;
  }
}

TEST_F(RandomTest, RandomRealScalesToItsRange) {
  SetRandomSeeds(Seeds, 29999, 1, 15000);
  for (int i = 0; i < 1000; ++i) {
    const double x = RandomReal(Seeds, -3.0, 5.0);
    EXPECT_GE(x, -3.0);
    EXPECT_LT(x, 5.0);
  }
}

// The algorithm in exact arithmetic: s <- a s mod m without Schrage's
// method, and u = s1/m1 + s2/m2 + s3/m3 as one fraction num / den over
// den = m1 m2 m3.
struct ExactGenerator {
  int64_t s1, s2, s3;
  static constexpr int64_t m1 = 30269, m2 = 30307, m3 = 30323;
  static constexpr int64_t den = m1 * m2 * m3;
  int64_t Next() {  // the numerator of u
    s1 = 171 * s1 % m1;
    s2 = 172 * s2 % m2;
    s3 = 170 * s3 % m3;
    return s1 * m2 * m3 + s2 * m1 * m3 + s3 * m1 * m2;
  }
};

// Fixed point with 70 fraction bits: every double in [2^-15, 4) and every
// midpoint of two neighbouring ones is an integer there, and num * 2^70 and
// X * den stay below 2^118. u >= 1/30323 > 2^-15 whenever a seed is not 0.
// A compiler extension (GCC and Clang), marked so that -Wpedantic accepts it.
__extension__ typedef __int128 Wide;
constexpr int kFix = 70;
Wide Fixed(double x) { return static_cast<Wide>(std::ldexp(static_cast<long double>(x), kFix)); }
// (num / den - x) scaled by den * 2^70, exactly.
Wide ExactMinus(int64_t num, Wide x_fixed) {
  return (static_cast<Wide>(num) << kFix) - x_fixed * ExactGenerator::den;
}
Wide Abs(Wide v) { return v < 0 ? -v : v; }

// The generator sums the three quotients in extended precision and rounds
// the sum to a double once. That gives u correctly rounded, except where u
// lies so close to the midpoint of two doubles that the sum's own error in
// the last extended bits decides the side: there either neighbour is right.
// A sum in double precision is off by an ulp far from any midpoint, which
// this check refuses. Returns "" when r (= frac(u)) is accepted.
std::string CheckDraw(double r, int64_t num) {
  // IEEE division of two integers below 2^53 is u correctly rounded.
  const double d = static_cast<double>(num) / static_cast<double>(ExactGenerator::den);
  if (r == d - std::trunc(d)) return "";
  const Wide below = ExactMinus(num, Fixed(d));
  const double other = std::nextafter(d, below > 0 ? 4.0 : 0.0);
  if (r != other - std::trunc(other)) return "r is neither neighbour of u";
  const Wide ulp = Abs(Fixed(other) - Fixed(d));
  const Wide mid2 = Fixed(d) + Fixed(other);  // twice the midpoint
  const Wide from_mid = Abs((static_cast<Wide>(num) << (kFix + 1)) - mid2 * ExactGenerator::den);
  // |u - midpoint| < ulp / 256, in the same scaling (times 2 den 2^70).
  if (from_mid * 256 >= 2 * ulp * ExactGenerator::den) return "r is rounded the wrong way";
  return "";
}

TEST_F(RandomTest, StreamMatchesExactArithmetic) {
  const int seeds[][3] = {{1, 1, 1}, {12345, 23456, 29999}, {0, 29999, 17}, {30000, 7, 12}};
  int differs_from_double_sum = 0;
  for (const auto& s : seeds) {
    SetRandomSeeds(Seeds, s[0], s[1], s[2]);
    ExactGenerator exact{s[0], s[1], s[2]};
    for (int i = 0; i < 5000; ++i) {
      const int64_t num = exact.Next();
      const double r = RandomReal(Seeds, 0.0, 1.0);
      ASSERT_EQ(CheckDraw(r, num), "") << "draw " << i << " from seeds " << s[0];
      const auto got = RandomSeeds(Seeds);
      ASSERT_EQ(got[0], exact.s1);
      ASSERT_EQ(got[1], exact.s2);
      ASSERT_EQ(got[2], exact.s3);
      const double in_double = static_cast<double>(exact.s1) / 30269.0 +
                               static_cast<double>(exact.s2) / 30307.0 +
                               static_cast<double>(exact.s3) / 30323.0;
      if (!CheckDraw(in_double - std::trunc(in_double), num).empty()) ++differs_from_double_sum;
    }
  }
  // The stream holds draws that a sum in double precision gets wrong, so the
  // check above tells the two apart.
  EXPECT_GT(differs_from_double_sum, 0);
}

TEST_F(RandomTest, RandomIntMatchesExactFloorOfTheFraction) {
  const int16_t ns[] = {50, 40, 20, 26, 7, 32767};
  SetRandomSeeds(Seeds, 2718, 2818, 28459);
  ExactGenerator exact{2718, 2818, 28459};
  for (int i = 0; i < 3000; ++i) {
    const int16_t n = ns[i % 6];
    const int64_t num = exact.Next();
    // floor(n frac(u)) + 1 with frac(u) = (num mod den) / den, exactly.
    const Wide frac = num % ExactGenerator::den;
    int64_t want = static_cast<int64_t>(n * frac / ExactGenerator::den) + 1;
    if (want > n) want = n;
    ASSERT_EQ(RandomInt(Seeds, n), want) << "draw " << i << ", n = " << n;
  }
}

TEST_F(RandomTest, SeedSettingReplacesTheClock) {
  Env.Seeds = std::array<int, 3>{11, 22, 33};
  SeedRandom(Seeds);
  EXPECT_EQ(RandomSeeds(Seeds), (std::array<int, 3>{11, 22, 33}));
  Env.Seeds.reset();
  SeedRandom(Seeds);
  for (int s : RandomSeeds(Seeds)) {
    EXPECT_GE(s, 0);
    EXPECT_LE(s, 29999);
  }
}

}  // namespace
