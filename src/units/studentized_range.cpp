#include "units/studentized_range.h"

// Rmath.h defines short macros (beta, choose, ...): it stays in this file.
#ifdef KESTRA_HAVE_RMATH
#define MATHLIB_STANDALONE
#include <Rmath.h>
#endif

std::optional<double> StudentizedRangeUpperTail(double q, int means, double df) {
#ifdef KESTRA_HAVE_RMATH
  return ptukey(q, 1.0, static_cast<double>(means), df, /*lower_tail=*/0, /*log_p=*/0);
#else
  (void)q;
  (void)means;
  (void)df;
  return std::nullopt;
#endif
}
