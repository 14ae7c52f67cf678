#include "reports/value_writer.h"

#include <algorithm>
#include <climits>
#include <cstdint>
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

// The text of a value for the value writer is formed here directly from the
// integer where that gives FormatFixed's text exactly: the integer itself
// when decimals <= 0 (as std::to_string gives it), and when the divisor is
// 10^decimals for at most 22 decimals and the value has at most 15 digits,
// the integer's digits with the point set `decimals` places from the right.
// There the quotient is the double nearest value x 10^-decimals, a decimal
// of at most 15 significant digits, and 15 digits always come back unchanged
// from the nearest double (DBL_DIG), so FormatFixed reads the integer's
// digits followed by zeros and no rounding happens. Elsewhere (more
// decimals, another divisor, a larger value) FormatFixed does the work.

// The decimal places of the direct text of value, or -1 where FormatFixed
// must form it.
int DirectPlaces(int64_t value, int decimals, double divisor) {
  if (decimals <= 0) return 0;
  if (decimals > kExactPowers || divisor != kPowerOfTen[decimals]) return -1;
  if (value <= -static_cast<int64_t>(kFifteenDigits) ||
      value >= static_cast<int64_t>(kFifteenDigits)) {
    return -1;
  }
  return decimals;
}

// Length of the direct text: a minus sign, the whole digits (at least one)
// and, with places, the point and that many digits.
size_t DirectLength(uint64_t magnitude, bool minus, int places) {
  size_t length = DigitCount(magnitude);
  if (places > 0) length = std::max(length, static_cast<size_t>(places) + 1) + 1;
  return length + (minus ? 1 : 0);
}

// Writes the direct text to end just before end.
void DirectTextBefore(char* end, uint64_t magnitude, bool minus, int places) {
  char* p = end;
  if (places > 0) {
    for (int i = 0; i < places; ++i) {
      *--p = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    }
    *--p = '.';
  }
  p = DigitsBefore(p, magnitude);
  if (minus) *--p = '-';
}

// Blanks written in one piece before a field is filled in: every field of
// the long reports is narrower.
constexpr size_t kBlankBlock = 16;

// The direct text of a value in a field of `field` columns (whole when the
// text is longer): its parts and its width.
struct DirectField {
  DirectField(int64_t value, int places_in, int64_t field) : minus(value < 0), places(places_in) {
    magnitude = minus ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    length = DirectLength(magnitude, minus, places);
    total = field > static_cast<int64_t>(length) ? static_cast<size_t>(field) : length;
  }
  /// Room the field needs where it is written: its width, and at least the
  /// blank block.
  size_t Room() const { return std::max(total, kBlankBlock); }
  /// Writes the field at out, which has Room() characters; returns its width.
  size_t Put(char* out) const {
    std::memset(out, ' ', total <= kBlankBlock ? kBlankBlock : total - length);
    DirectTextBefore(out + total, magnitude, minus, places);
    return total;
  }

  bool minus;
  int places;
  uint64_t magnitude = 0;
  size_t length = 0;
  size_t total = 0;
};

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
  constexpr size_t kStackRoom = 256;
  const int64_t field = static_cast<int64_t>(width) - 2;
  const int places = DirectPlaces(value, decimals, divisor);
  if (places >= 0) {
    const DirectField direct(value, places, field);
    if (direct.Room() <= kStackRoom) {
      char text[kStackRoom];
      dest.Write(std::string_view(text, direct.Put(text)));
      return;
    }
  }
  LineText line;
  line.AppendValue(value, width, decimals, divisor);
  dest.Write(line.View());
}

int PrintDecimals(const Exercise& ex) {
  return ex.out.DecimalPlaces < 0 ? 0 : ex.out.DecimalPlaces;
}

ValueTexts::ValueTexts(int decimals, double divisor)
    : decimals_(decimals),
      divisor_(divisor),
      texts_(new char[kValues * kSlot]),
      lengths_(new uint8_t[kValues]()) {}

void ValueTexts::Form(int32_t value) {
  const auto at = static_cast<size_t>(value + 32768);
  LineText line;
  line.AppendValue(value, 2, decimals_, divisor_);
  const std::string_view text = line.View();
  if (text.size() > kLongest) {
    lengths_[at] = kTooLong;
    return;
  }
  char* slot = texts_.get() + at * kSlot;
  std::memset(slot, ' ', kSlot);
  std::memcpy(slot, text.data(), text.size());
  lengths_[at] = static_cast<uint8_t>(text.size());
}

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

void LineText::AppendInteger(int64_t value, int field) {
  const DirectField direct(value, 0, field);
  size_ += direct.Put(Room(direct.Room()));
}

void LineText::AppendAnyValue(int64_t value, int width, int decimals, double divisor) {
  // The field is width - 2 columns; a text that fills it or is wider stands
  // whole.
  const int64_t field = static_cast<int64_t>(width) - 2;
  const int places = DirectPlaces(value, decimals, divisor);
  if (places >= 0) {
    const DirectField direct(value, places, field);
    size_ += direct.Put(Room(direct.Room()));
    return;
  }
  const std::string text = FormatFixed(static_cast<double>(value) / divisor, decimals);
  AppendSpaces(static_cast<int>(
      std::clamp<int64_t>(field - static_cast<int64_t>(text.size()), 0, INT32_MAX)));
  Append(text);
}

void LineText::AppendAnySigned(int32_t value, int width, int decimals, double divisor) {
  // The magnitude is taken in the wide type: -32768 has none in 16 bits.
  const int64_t wide = value;
  const int64_t magnitude = wide < 0 ? -wide : wide;
  const int64_t field = static_cast<int64_t>(width) - 2;
  const int places = DirectPlaces(magnitude, decimals, divisor);
  if (places >= 0) {
    const DirectField direct(magnitude, places, field);
    char* out = Room(2 + direct.Room());
    out[0] = ' ';
    out[1] = wide < 0 ? '-' : '+';
    size_ += 2 + direct.Put(out + 2);
    return;
  }
  Append(wide < 0 ? " -" : " +");
  AppendValue(magnitude, width, decimals, divisor);
}

void LineText::WriteTo(TextDest& dest) {
  if (size_ == 0) return;
  dest.Write(View());
  size_ = 0;
}
