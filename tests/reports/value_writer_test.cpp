// The value writer: integer and scaled forms in a field two columns narrower
// than the width.
#include "reports/value_writer.h"

#include <gtest/gtest.h>

#include "reports/report_fixture.h"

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
