#include "reports/value_writer.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "settings/output_settings.h"
#include "units/number_format.h"

namespace {

// The powers of ten that a double holds exactly, 10^0 .. 10^22: the value
// divisors of 0 to 22 decimal places (the output settings form them by
// multiplying by ten, which is exact this far).
constexpr int kExactPowers = 22;
constexpr double kPowerOfTen[kExactPowers + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                  1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Below 10^15 an integer has at most the 15 significant digits FormatFixed
// rounds at.
constexpr uint64_t kFifteenDigits = 1000000000000000ULL;

// The decimal digits of v written to end the text just before end; returns
// where they start.
char* DigitsBefore(char* end, uint64_t v) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  while (v >= 100) {
    const size_t pair = static_cast<size_t>(v % 100) * 2;
    v /= 100;
    end -= 2;
    end[0] = kPairs[pair];
    end[1] = kPairs[pair + 1];
  }
  if (v >= 10) {
    end -= 2;
    end[0] = kPairs[v * 2];
    end[1] = kPairs[v * 2 + 1];
  } else {
    *--end = static_cast<char>('0' + v);
  }
  return end;
}

// How many decimal digits v has.
size_t DigitCount(uint64_t v) {
  size_t count = 1;
  while (v >= 10000) {
    v /= 10000;
    count += 4;
  }
  if (v >= 1000) return count + 3;
  if (v >= 100) return count + 2;
  if (v >= 10) return count + 1;
  return count;
}

// Longest text the direct forms below write: a sign, 15 digits, the point
// and the zeros of 22 decimals (or the 20 digits of a 64-bit integer).
constexpr size_t kMostDirectChars = 48;

// The text of value for the value writer written directly to out, without
// the field's padding: the integer itself when decimals <= 0 (as
// std::to_string gives it), and when the divisor is 10^decimals for at most
// 22 decimals and the value has at most 15 digits, the integer's digits with
// the point set `decimals` places from the right. That is exactly what
// FormatFixed(value / divisor, decimals) prints there: the quotient is the
// double nearest value x 10^-decimals, a decimal of at most 15 significant
// digits, and 15 digits always come back unchanged from the nearest double
// (DBL_DIG), so FormatFixed reads the integer's digits followed by zeros,
// and no rounding happens. Returns the length, or 0 where FormatFixed must
// do the work (more decimals, another divisor, a larger value).
size_t DirectText(char* out, int64_t value, int decimals, double divisor) {
  if (decimals <= 0) {
    return static_cast<size_t>(std::to_chars(out, out + kMostDirectChars, value).ptr - out);
  }
  if (decimals > kExactPowers || divisor != kPowerOfTen[decimals]) return 0;
  const uint64_t magnitude =
      value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  if (magnitude >= kFifteenDigits) return 0;
  char digits[20];
  const auto count =
      static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, magnitude).ptr - digits);
  const auto places = static_cast<size_t>(decimals);
  char* p = out;
  // A zero prints without its sign.
  if (value < 0) *p++ = '-';
  if (count <= places) {
    // "0." and the zeros before the digits.
    *p++ = '0';
    *p++ = '.';
    std::memset(p, '0', places - count);
    p += places - count;
    std::memcpy(p, digits, count);
    p += count;
  } else {
    const size_t whole = count - places;
    std::memcpy(p, digits, whole);
    p += whole;
    *p++ = '.';
    std::memcpy(p, digits + whole, places);
    p += places;
  }
  return static_cast<size_t>(p - out);
}

}  // namespace

std::string ValueText(int64_t value, int width, int decimals, double divisor) {
  LineText line;
  line.AppendValue(value, width, decimals, divisor);
  return std::string(line.View());
}

void WriteValue(TextDest& dest, int16_t value, int width, int decimals, double divisor) {
  WriteWideValue(dest, value, width, decimals, divisor);
}

void WriteWideValue(TextDest& dest, int64_t value, int width, int decimals, double divisor) {
  // A field of ordinary width is filled on the stack; a wider one, or a text
  // FormatFixed forms, goes through a line buffer.
  constexpr int64_t kStackField = 256;
  const int64_t field = static_cast<int64_t>(width) - 2;
  char text[kStackField + kMostDirectChars];
  const size_t length = DirectText(text + kStackField, value, decimals, divisor);
  if (length == 0 || field > kStackField) {
    LineText line;
    line.AppendValue(value, width, decimals, divisor);
    dest.Write(line.View());
    return;
  }
  const size_t blanks =
      field > static_cast<int64_t>(length) ? static_cast<size_t>(field) - length : 0;
  std::memset(text + kStackField - blanks, ' ', blanks);
  dest.Write(std::string_view(text + kStackField - blanks, blanks + length));
}

int PrintDecimals() { return Out.DecimalPlaces < 0 ? 0 : Out.DecimalPlaces; }

void LineText::Grow(size_t n) {
  const size_t capacity = std::max<size_t>({256, 2 * capacity_, size_ + n});
  std::unique_ptr<char[]> data(new char[capacity]);
  if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

void LineText::Append(std::string_view text) {
  if (text.empty()) return;
  std::memcpy(Room(text.size()), text.data(), text.size());
  size_ += text.size();
}

void LineText::AppendSpaces(int n) {
  if (n <= 0) return;
  std::memset(Room(static_cast<size_t>(n)), ' ', static_cast<size_t>(n));
  size_ += static_cast<size_t>(n);
}

void LineText::AppendInteger(int64_t value, int field) { AppendValue(value, field + 2, 0, 1.0); }

void LineText::AppendValue(int64_t value, int width, int decimals, double divisor) {
  // The field is width - 2 columns; a text that fills it or is wider stands
  // whole.
  const int64_t field = static_cast<int64_t>(width) - 2;
  if (decimals <= 0) {
    // The integer (std::to_string's text), written in place.
    const uint64_t magnitude =
        value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    const size_t length = DigitCount(magnitude) + (value < 0 ? 1 : 0);
    const size_t total = field > static_cast<int64_t>(length) ? static_cast<size_t>(field) : length;
    char* out = Room(total);
    char* end = out + total;
    DigitsBefore(end, magnitude);
    char* text = end - length;
    if (value < 0) *text = '-';
    for (char* p = out; p < text; ++p) *p = ' ';
    size_ += total;
    return;
  }
  char* out = Room(kMostDirectChars + static_cast<size_t>(std::max<int64_t>(field, 0)));
  char text[kMostDirectChars];
  size_t length = DirectText(text, value, decimals, divisor);
  if (length == 0) {
    const std::string fixed = FormatFixed(static_cast<double>(value) / divisor, decimals);
    AppendSpaces(
        static_cast<int>(std::max<int64_t>(field - static_cast<int64_t>(fixed.size()), 0)));
    Append(fixed);
    return;
  }
  if (field > static_cast<int64_t>(length)) {
    const auto blanks = static_cast<size_t>(field) - length;
    std::memset(out, ' ', blanks);
    out += blanks;
    size_ += blanks;
  }
  std::memcpy(out, text, length);
  size_ += length;
}

void LineText::AppendSigned(int32_t value, int width, int decimals, double divisor) {
  // The magnitude is taken in the wide type: -32768 has none in 16 bits.
  const int64_t wide = value;
  Append(wide < 0 ? " -" : " +");
  AppendValue(wide < 0 ? -wide : wide, width, decimals, divisor);
}

void LineText::WriteTo(TextDest& dest) {
  if (size_ == 0) return;
  dest.Write(View());
  size_ = 0;
}
