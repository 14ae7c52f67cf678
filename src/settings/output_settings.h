// The output settings: how printed values are scaled, whether reports are
// copied to the output file, and their format. Changed only by the output
// options dialog; never reset by a restart.
#pragma once

#include <cstdint>
#include <string>

enum class OutputFormats : int32_t { OriginalAscii = 0, LaTex = 1 };

struct OutputSettings {
  int16_t DecimalPlaces = 0;  ///< decimals of printed values
  double ValueDivisor = 1.0;  ///< 10^DecimalPlaces, 1.0 for 0
  double SSDivisor = 1.0;     ///< ValueDivisor squared
  bool DiskFileOn = false;    ///< reports are copied to the output file
  OutputFormats OutputFormat = OutputFormats::OriginalAscii;
};

/// The most decimal places: 10 to the power 2P, the divisor of the sums of
/// squares, is still a finite double (beyond it every sum of squares would be
/// printed as 0).
constexpr int kMostDecimalPlaces = 154;

/// Sets out.DecimalPlaces to p (0..kMostDecimalPlaces) and the divisors that go
/// with it: 10 to the power p for values, its square for sums of squares.
void SetDecimalPlaces(OutputSettings& out, int16_t p);
