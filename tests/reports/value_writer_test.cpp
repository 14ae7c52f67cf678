// The value writer: integer and scaled forms in a field two columns narrower
// than the width.
#include "reports/value_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "reports/report_fixture.h"
#include "units/number_format.h"

TEST(ValueWriterTest, FieldsAndForms) {
  struct Case {
    int value, width, decimals;
    double divisor;
    const char* text;
  };
  const Case cases[] = {
      {55, 6, 0, 1.0, "  55"},
      {-7, 6, 0, 1.0, "  -7"},
      {12345, 6, 0, 1.0, "12345"},
      {-32768, 4, 0, 1.0, "-32768"},
      {5075, 10, 2, 100.0, "   50.75"},
      {1234, 8, 2, 100.0, " 12.34"},
      {-5, 8, 1, 10.0, "  -0.5"},
      {25, 6, 2, 1000.0, "0.03"},
      {5075, 6, 2, 100.0, "50.75"},
      {7, 2, 0, 1.0, "7"},
      {7, 0, 0, 1.0, "7"},
      {7, -4, 3, 1.0, "7.000"},
      // A negative count of decimals prints the integer form.
      {1234, 8, -2, 0.01, "  1234"},
  };
  for (const auto& c : cases) {
    StringDest dest;
    WriteValue(dest, static_cast<int16_t>(c.value), c.width, c.decimals, c.divisor);
    EXPECT_EQ(dest.Text(), c.text) << c.value << " w" << c.width << " d" << c.decimals;
  }
  StringDest wide;
  WriteWideValue(wide, 32768, 8, 0, 1.0);
  EXPECT_EQ(wide.Text(), " 32768");
}

// The value writer forms its texts in place without FormatFixed where the
// integer gives them exactly. Every form must stay the text of the plain
// definition: the integer, or FormatFixed of value / divisor, right-aligned
// in width - 2 columns.
namespace {

std::string PlainValueText(int64_t value, int width, int decimals, double divisor) {
  return PadLeft(decimals <= 0 ? std::to_string(value)
                               : FormatFixed(static_cast<double>(value) / divisor, decimals),
                 width - 2);
}

// 10^p as the output settings form it.
double Divisor(int p) {
  double d = 1.0;
  for (int i = 0; i < p; ++i) d *= 10.0;
  return d;
}

}  // namespace

TEST(ValueWriterTest, DirectTextsAreFormatFixedTexts) {
  // Every 16-bit value at the decimals students use, a sample of them at
  // every other count up to past the exact powers of ten, and the edges of
  // the 15 digits FormatFixed rounds at.
  std::vector<int64_t> sample;
  for (int v = -32768; v <= 32767; v += 37) sample.push_back(v);
  for (int64_t v : {int64_t{-32768}, int64_t{32767}, int64_t{0}, int64_t{-1}, int64_t{65535},
                    int64_t{-2147483648LL}, int64_t{999999999999999LL}, int64_t{-999999999999999LL},
                    int64_t{1000000000000000LL}, int64_t{-1000000000000000LL},
                    int64_t{123456789012345678LL}, INT64_MAX, INT64_MIN + 1}) {
    sample.push_back(v);
  }
  for (int decimals = -1; decimals <= 25; ++decimals) {
    const double divisor = Divisor(decimals);
    std::vector<int64_t> values = sample;
    if (decimals >= 0 && decimals <= 2) {
      values.clear();
      for (int v = -32768; v <= 32767; ++v) values.push_back(v);
      values.insert(values.end(), sample.end() - 13, sample.end());
    }
    for (int64_t v : values) {
      ASSERT_EQ(ValueText(v, 2, decimals, divisor), PlainValueText(v, 2, decimals, divisor))
          << v << " d" << decimals;
    }
  }
  // Divisors that are not 10^decimals go to FormatFixed.
  for (double divisor : {3.0, 0.5, 7.25, 1e23, std::nextafter(100.0, 1000.0), 1e-300}) {
    for (int64_t v : sample) {
      for (int decimals : {1, 2, 4}) {
        ASSERT_EQ(ValueText(v, 2, decimals, divisor), PlainValueText(v, 2, decimals, divisor))
            << v << " d" << decimals << " / " << divisor;
      }
    }
  }
  EXPECT_EQ(ValueText(5, 2, 30, Divisor(30)), PlainValueText(5, 2, 30, Divisor(30)));
  EXPECT_EQ(ValueText(-7, 2, 154, Divisor(154)), PlainValueText(-7, 2, 154, Divisor(154)));
}

TEST(ValueWriterTest, EveryWriterPadsAsTheDefinition) {
  // Fields narrower and wider than the texts, across the in-place block (30
  // columns), the stack field (254) and beyond.
  const int64_t values[] = {
      0,        7, -7, 99, -100, 32767, -32768, 32768, 123456, -2147483648LL, 999999999999999LL,
      INT64_MAX};
  const int widths[] = {-300, -1, 0,  1,  2,   3,   4,   7,   8,   17, 18,
                        31,   32, 33, 34, 100, 255, 256, 257, 258, 300};
  for (int decimals : {0, 2, 23}) {
    const double divisor = Divisor(decimals);
    for (int64_t v : values) {
      for (int w : widths) {
        SCOPED_TRACE(std::to_string(v) + " w" + std::to_string(w) + " d" +
                     std::to_string(decimals));
        const std::string expected = PlainValueText(v, w, decimals, divisor);
        EXPECT_EQ(ValueText(v, w, decimals, divisor), expected);
        StringDest wide;
        WriteWideValue(wide, v, w, decimals, divisor);
        EXPECT_EQ(wide.Text(), expected);
        LineText line;
        line.Append("x");
        line.AppendValue(v, w, decimals, divisor);
        EXPECT_EQ(line.View(), "x" + expected);
        if (v >= INT16_MIN && v <= INT16_MAX) {
          StringDest narrow;
          WriteValue(narrow, static_cast<int16_t>(v), w, decimals, divisor);
          EXPECT_EQ(narrow.Text(), expected);
          // The signed form: the sign, then the magnitude in the field.
          const int64_t magnitude = v < 0 ? -v : v;
          LineText signed_line;
          signed_line.AppendSigned(static_cast<int32_t>(v), w, decimals, divisor);
          EXPECT_EQ(signed_line.View(), std::string(v < 0 ? " -" : " +") +
                                            PlainValueText(magnitude, w, decimals, divisor));
          // The same through the kept texts of the 16-bit values.
          ValueTexts texts(decimals, divisor);
          for (int pass = 0; pass < 2; ++pass) {  // formed, then found
            LineText kept;
            kept.AppendValue(static_cast<int16_t>(v), w, texts);
            kept.AppendSigned(static_cast<int16_t>(v), w, texts);
            EXPECT_EQ(kept.View(), expected + std::string(signed_line.View()));
          }
        }
        if (decimals == 0) {
          LineText integer;
          integer.AppendInteger(v, w);
          EXPECT_EQ(integer.View(), PadLeft(std::to_string(v), w));
        }
      }
    }
  }
}

TEST(ValueWriterTest, LineTextGrowsAndWritesItsLineInOnePiece) {
  LineText line;
  std::string expected;
  for (int i = 0; i < 5000; ++i) {
    line.AppendSigned(i - 2500, 6, 0, 1.0);
    expected += (i < 2500 ? " -" : " +") + PadLeft(std::to_string(std::abs(i - 2500)), 4);
  }
  line.AppendSpaces(300);
  line.AppendSpaces(-3);
  expected += std::string(300, ' ');
  EXPECT_EQ(line.View(), expected);
  StringDest dest;
  line.WriteTo(dest);
  EXPECT_EQ(dest.Text(), expected);
  EXPECT_TRUE(line.Empty());
  line.WriteTo(dest);  // nothing more
  EXPECT_EQ(dest.Text(), expected);
}
