#include "units/number_format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

// Report values are ratios of integers (a score over 10^P, a sum of squares
// over 10^2P, a mean square), so their binary form sits a hair above or below
// the decimal they stand for: 0.35 is stored as 0.34999999999999997. Rounding
// the binary value would print 0.3; rounding the decimal form at 15
// significant digits (the precision a double always holds) prints the 0.4 of
// hand computation. The rounding is done on the digit string, half away from
// zero.
std::string FormatFixed(double value, int decimals) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (decimals < 0) decimals = 0;

  constexpr int kDigits = 15;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", kDigits - 1, std::fabs(value));
  // buf is "d.dddddddddddddde+XX": the digits and the power of ten of the first.
  std::string digits;
  const char* p = buf;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits += *p;
  }
  const long exponent = (*p == 'e') ? std::strtol(p + 1, nullptr, 10) : 0;

  // Digit k stands for 10^(exponent - k); keep those down to 10^-decimals.
  const long keep = exponent + 1 + decimals;
  std::string scaled;  // the rounded value times 10^decimals, as digits
  if (keep < 0) {
    scaled = "0";
  } else if (keep >= kDigits) {
    scaled = digits + std::string(static_cast<size_t>(keep - kDigits), '0');
  } else {
    scaled = digits.substr(0, static_cast<size_t>(keep));
    if (digits[static_cast<size_t>(keep)] >= '5') {
      int i = static_cast<int>(scaled.size()) - 1;
      while (i >= 0 && scaled[static_cast<size_t>(i)] == '9') {
        scaled[static_cast<size_t>(i)] = '0';
        --i;
      }
      if (i >= 0) {
        ++scaled[static_cast<size_t>(i)];
      } else {
        scaled.insert(scaled.begin(), '1');
      }
    }
    if (scaled.empty()) scaled = "0";
  }

  // Leading zeros off, then enough digits for "0.ddd".
  const size_t first = scaled.find_first_not_of('0');
  scaled = (first == std::string::npos) ? "0" : scaled.substr(first);
  const bool is_zero = (first == std::string::npos);
  const size_t need = static_cast<size_t>(decimals) + 1;
  if (scaled.size() < need) scaled.insert(0, need - scaled.size(), '0');

  std::string text;
  if (value < 0 && !is_zero) text = "-";
  const size_t int_len = scaled.size() - static_cast<size_t>(decimals);
  text += scaled.substr(0, int_len);
  if (decimals > 0) {
    text += '.';
    text += scaled.substr(int_len);
  }
  return text;
}

std::string PadLeft(const std::string& s, int width) {
  if (width <= 0 || s.size() >= static_cast<size_t>(width)) return s;
  return std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
}

std::string PadRight(const std::string& s, int width) {
  if (width <= 0 || s.size() >= static_cast<size_t>(width)) return s;
  return s + std::string(static_cast<size_t>(width) - s.size(), ' ');
}
