#include "units/ustatfun.h"

#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/gamma.hpp>
#include <cmath>
#include <limits>

// Upper tail of the F distribution by the finite series of ACM Algorithm 322.
//
// With integer degrees of freedom the distribution function of F is the
// regularized incomplete beta function I_x(DF1/2, DF2/2) at
// x = W / (1 + W), W = F * DF1 / DF2, and that function is a finite sum. The
// sum starts from its closed form for the smallest degrees of freedom of the
// same parity (1 or 2 for each; the case 1, 1 is the arctangent of the Cauchy
// distribution) and is raised two degrees of freedom at a time: first the
// denominator df from B up to DF2 (loop over J), then the numerator df from A
// up to DF1 (loop over I), each step adding the next term D, which is obtained
// from the one before by a ratio. Z = 1 / (1 + W) is the complement of x.
//
// There is no convergence test: the loops run about DF2/2 and DF1/2 times. The
// terms are carried in long double because in double the running sum loses
// its last digits (and the result with them) once the df reach the thousands;
// the counters are 32-bit so that a df of 32767 still ends the loop.
double POFF(double F, int16_t DF1, int16_t DF2) {
  if (!(F > 0.0) || DF1 <= 0 || DF2 <= 0) return 1.0;
  if (std::isinf(F)) return 0.0;

  const int32_t df1 = DF1;
  const int32_t df2 = DF2;
  const int32_t A = (df1 % 2 == 1) ? 1 : 2;
  int32_t B = (df2 % 2 == 1) ? 1 : 2;

  long double W = static_cast<long double>(F) * df1 / df2;
  long double Z = 1.0L / (1.0L + W);
  long double Y = 0.0L;
  long double D = 0.0L;
  long double P = 0.0L;

  if (A == 1) {
    if (B == 1) {
      constexpr long double kPi = 3.141592653589793238462643383279502884L;
      P = std::sqrt(W);
      Y = 1.0L / kPi;
      D = Z * Y / P;
      P = 2.0L * Y * std::atan(std::sqrt(W));
    } else {
      P = std::sqrt(Z * W);
      D = 0.5L * P * Z / W;
    }
  } else if (B == 1) {
    P = std::sqrt(Z);
    D = 0.5L * Z * P;
    P = 1.0L - P;
  } else {
    D = Z * Z;
    P = Z * W;
  }

  Y = 2.0L * W / Z;
  for (int32_t J = B + 2; J <= df2; J += 2) {
    D = (1.0L + static_cast<long double>(A) / (J - 2)) * Z * D;
    if (A == 1) {
      P = P + D * Y / (J - 1);
    } else {
      P = (W + P) * Z;
    }
  }

  Y = Z * W;
  Z = 2.0L / Z;
  B = df2 - 2;
  for (int32_t I = A + 2; I <= df1; I += 2) {
    const int32_t J = I + B;
    D = Y * J / (I - 2) * D;
    P = P - Z * D / J;
  }

  // P is the lower tail; rounding can leave it a hair outside 0..1.
  long double upper = 1.0L - P;
  if (upper < 0.0L) upper = 0.0L;
  if (upper > 1.0L) upper = 1.0L;
  return static_cast<double>(upper);
}

namespace {

// Boost.Math reports a failure by a quiet NaN instead of an exception: the
// callers check their arguments and treat a NaN as a value that does not
// apply.
using NoThrow = boost::math::policies::policy<
    boost::math::policies::domain_error<boost::math::policies::ignore_error>,
    boost::math::policies::pole_error<boost::math::policies::ignore_error>,
    boost::math::policies::overflow_error<boost::math::policies::ignore_error>,
    boost::math::policies::evaluation_error<boost::math::policies::ignore_error>>;

}  // namespace

// With x = df2 / (df2 + df1 F), the upper tail of F is the regularized
// incomplete beta function I_x(df2/2, df1/2); x is formed directly (not as
// 1 minus its complement), so small tails keep their digits.
double FUpperTail(long double F, long double df1, long double df2) {
  if (std::isnan(F) || std::isnan(df1) || std::isnan(df2) || !(df1 > 0.0L) || !(df2 > 0.0L)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (!(F > 0.0L)) return 1.0;
  if (std::isinf(F)) return 0.0;
  const long double x = df2 / (df2 + df1 * F);
  return static_cast<double>(boost::math::ibeta(df2 / 2.0L, df1 / 2.0L, x, NoThrow()));
}

// The upper tail of chi-square on df degrees of freedom at x is the
// regularized upper incomplete gamma function Q(df/2, x/2).
double ChiSquareUpperTail(long double x, long double df) {
  if (std::isnan(x) || std::isnan(df) || !(df > 0.0L)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  if (!(x > 0.0L)) return 1.0;
  if (std::isinf(x)) return 0.0;
  return static_cast<double>(boost::math::gamma_q(df / 2.0L, x / 2.0L, NoThrow()));
}
