// FormatFixed rounding (half away from zero on the decimal form), PadLeft and PadRight.
#include "units/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(FormatFixedTest, RoundsTheDecimalFormHalfAwayFromZero) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      // Halves round away from zero, where printf would round to even.
      {0.25, 1, "0.3"},
      {-0.25, 1, "-0.3"},
      {2.5, 0, "3"},
      {-2.5, 0, "-3"},
      {0.125, 2, "0.13"},
      // Decimals stored a hair below the half still round up.
      {0.35, 1, "0.4"},
      {1.005, 2, "1.01"},
      {2.675, 2, "2.68"},
      {50.75, 2, "50.75"},
      {5075 / 100.0, 2, "50.75"},
      {136.0 / 7.0, 1, "19.4"},
      // Carries run through every digit.
      {9.96, 1, "10.0"},
      {999.999, 2, "1000.00"},
      {0.0095, 2, "0.01"},
      {0.006, 2, "0.01"},
      {0.004, 2, "0.00"},
      // Plain values, padding with zeros, large and small magnitudes.
      {20000.0, 1, "20000.0"},
      {72.0, 1, "72.0"},
      {3.2, 7, "3.2000000"},
      {12.5, 2, "12.50"},
      {1234567890123.0, 2, "1234567890123.00"},
      {1e20, 0, "100000000000000000000"},
      {1e-300, 2, "0.00"},
      {0.0, 0, "0"},
      {0.0, 3, "0.000"},
      // Values that round to zero carry no minus sign.
      {-0.04, 1, "0.0"},
      {-0.0, 2, "0.00"},
      {-0.4, 0, "0"},
      // A negative count of decimals is treated as none.
      {2.5, -1, "3"},
      {-17.2, -5, "-17"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value << " @ " << c.decimals;
  }
}

TEST(FormatFixedTest, NonFiniteValuesAreNamed) {
  EXPECT_EQ(FormatFixed(std::numeric_limits<double>::infinity(), 2), "inf");
  EXPECT_EQ(FormatFixed(-std::numeric_limits<double>::infinity(), 2), "-inf");
  EXPECT_EQ(FormatFixed(std::nan(""), 2), "nan");
}

TEST(PadLeftTest, AlignsRightAndNeverTruncates) {
  EXPECT_EQ(PadLeft("12", 5), "   12");
  EXPECT_EQ(PadLeft("12345", 5), "12345");
  EXPECT_EQ(PadLeft("123456", 5), "123456");
  EXPECT_EQ(PadLeft("7", 0), "7");
  EXPECT_EQ(PadLeft("7", -3), "7");
  EXPECT_EQ(PadLeft("", 2), "  ");
}

TEST(PadRightTest, AlignsLeftAndNeverTruncates) {
  EXPECT_EQ(PadRight("AB", 5), "AB   ");
  EXPECT_EQ(PadRight("S(AB)", 5), "S(AB)");
  EXPECT_EQ(PadRight("ABCDEF", 5), "ABCDEF");
  EXPECT_EQ(PadRight("u", 0), "u");
  EXPECT_EQ(PadRight("", 2), "  ");
}
