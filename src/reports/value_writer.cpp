#include "reports/value_writer.h"

#include "settings/output_settings.h"
#include "units/number_format.h"

std::string ValueText(int64_t value, int width, int decimals, double divisor) {
  const std::string text = (decimals <= 0)
                               ? std::to_string(value)
                               : FormatFixed(static_cast<double>(value) / divisor, decimals);
  return PadLeft(text, width - 2);
}

void WriteValue(TextDest& dest, int16_t value, int width, int decimals, double divisor) {
  dest.Write(ValueText(value, width, decimals, divisor));
}

void WriteWideValue(TextDest& dest, int64_t value, int width, int decimals, double divisor) {
  dest.Write(ValueText(value, width, decimals, divisor));
}

int PrintDecimals() { return Out.DecimalPlaces < 0 ? 0 : Out.DecimalPlaces; }
