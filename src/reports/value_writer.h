// The value writer: the one routine through which every report prints a
// score, a component or a parameter value.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text_dest.h"
#include "reports/exercise.h"

/// The text of a value as the value writer prints it, right-aligned in
/// width - 2 columns: the integer when decimals <= 0, otherwise value /
/// divisor with that many decimals. A wider text is returned whole.
std::string ValueText(int64_t value, int width, int decimals, double divisor);

/// Writes one 16-bit value through ValueText; no line end.
void WriteValue(TextDest& dest, int16_t value, int width, int decimals, double divisor);

/// The same for a value computed wider than 16 bits (a cell mean, the
/// magnitude of -32768), so that it is printed as computed, never wrapped.
void WriteWideValue(TextDest& dest, int64_t value, int width, int decimals, double divisor);

/// The current decimal places for printing: DecimalPlaces, or 0 when it is
/// negative.
int PrintDecimals(const Exercise& ex);

/// The value writer's texts of the 16-bit values (and of the magnitude
/// 32768) at one count of decimals and one divisor, each formed the first
/// time it is asked for. A report that writes a value of every term of every
/// observation writes few distinct values many times.
class ValueTexts {
 public:
  ValueTexts(int decimals, double divisor);

  /// The longest text kept; a longer one is formed where it is written.
  static constexpr size_t kLongest = 15;
  /// Room a text takes where it is copied: every text is copied whole.
  static constexpr size_t kSlot = 16;

  /// The text of value (-32768..32768) at slot(), its length as the result:
  /// 0 when it is longer than kLongest.
  size_t Find(int32_t value, const char** text) {
    const auto at = static_cast<size_t>(value + 32768);
    if (lengths_[at] == 0) Form(value);
    *text = texts_.get() + at * kSlot;
    return lengths_[at] == kTooLong ? 0 : lengths_[at];
  }
  int Decimals() const { return decimals_; }
  double Divisor() const { return divisor_; }

 private:
  static constexpr size_t kValues = 65537;
  static constexpr uint8_t kTooLong = 255;
  void Form(int32_t value);

  int decimals_;
  double divisor_;
  std::unique_ptr<char[]> texts_;       ///< kSlot characters per value, from -32768
  std::unique_ptr<uint8_t[]> lengths_;  ///< 0: not yet formed
};

/// A line of report text assembled in a buffer that is kept from line to
/// line, then written to its destination in one piece. The reports with long
/// rows of values (tens of thousands of them in a large design) build their
/// lines here: a value's text is formed in place, with no string of its own.
class LineText {
 public:
  void Append(std::string_view text);
  void AppendChar(char c) {
    *Room(1) = c;
    ++size_;
  }
  /// n blanks (none when n <= 0).
  void AppendSpaces(int n);
  /// The integer right-aligned in `field` columns (as PadLeft of
  /// std::to_string); a longer number, or a field of zero or less, whole.
  void AppendInteger(int64_t value, int field = 0);
  /// The text ValueText gives for the same arguments.
  void AppendValue(int64_t value, int width, int decimals, double divisor) {
    if (decimals <= 0 && width >= 2 && width <= kQuickWidth && value >= INT32_MIN &&
        value <= INT32_MAX) {
      QuickInteger(static_cast<int32_t>(value), width - 2, 0);
    } else {
      AppendAnyValue(value, width, decimals, divisor);
    }
  }
  /// " -" and the magnitude, or " +" and the value, the number as by
  /// AppendValue (the signed form of the decomposition's components).
  void AppendSigned(int32_t value, int width, int decimals, double divisor) {
    if (decimals <= 0 && width >= 2 && width <= kQuickWidth) {
      QuickInteger(value, width - 2, value < 0 ? '-' : '+');
    } else {
      AppendAnySigned(value, width, decimals, divisor);
    }
  }

  /// AppendValue of a 16-bit value at the decimals and divisor of texts.
  void AppendValue(int16_t value, int width, ValueTexts& texts) {
    AppendKnown(value, width, 0, texts);
  }
  /// AppendSigned of a 16-bit value at the decimals and divisor of texts.
  void AppendSigned(int16_t value, int width, ValueTexts& texts) {
    AppendKnown(value < 0 ? -int32_t{value} : int32_t{value}, width, value < 0 ? '-' : '+', texts);
  }

  // Writing in place, for rows of hundreds of values: the caller holds the
  // end of the line while it writes and hands it back.

  /// The characters one PutSigned may write.
  static constexpr size_t kPutRoom = 2 + 32 + 16;
  /// Room for n characters at the end of the line; returns where they go.
  char* Reserve(size_t n) { return Room(n); }
  /// The line now ends at end (within the room reserved).
  void Commit(const char* end) { size_ = static_cast<size_t>(end - data_.get()); }
  /// What AppendSigned(value, width, texts) appends, written at out (which
  /// has kPutRoom characters of room); returns the end. Returns nullptr,
  /// having written nothing, for a value that AppendSigned must form.
  static char* PutSigned(char* out, int16_t value, int width, ValueTexts& texts) {
    return PutKnown(out, value < 0 ? -int32_t{value} : int32_t{value}, width, value < 0 ? '-' : '+',
                    texts);
  }

  std::string_view View() const { return {data_.get(), size_}; }
  size_t Size() const { return size_; }
  bool Empty() const { return size_ == 0; }
  void Clear() { size_ = 0; }
  /// Writes the text (if any) to dest and clears it; no line end.
  void WriteTo(TextDest& dest);
  /// Writes the text (if any) to dest and ends the line there (WriteLn),
  /// then clears it.
  void WriteLineTo(TextDest& dest) {
    if (size_ == 0) {
      dest.LineEnd();
      return;
    }
    dest.WriteLn(View());
    size_ = 0;
  }

 private:
  /// Room for n more characters at the end; returns where they go.
  char* Room(size_t n) {
    if (capacity_ - size_ < n) Grow(n);
    return data_.get() + size_;
  }
  void Grow(size_t n);
  void AppendAnyValue(int64_t value, int width, int decimals, double divisor);
  void AppendAnySigned(int32_t value, int width, int decimals, double divisor);

  // The common case of the long reports, an integer in a field of at most
  // 30 columns, written in place: the blanks as one block of 32, then the
  // digits from the right. With a sign character, " " and that sign first
  // and the magnitude in the field; without (0), the value with its minus.
  static constexpr int kQuickWidth = 32;
  static_assert(kPutRoom == 2 + kQuickWidth + ValueTexts::kSlot);
  void QuickInteger(int32_t value, int field, char sign) {
    char* out = Room(2 + kQuickWidth);
    const bool minus = value < 0 && sign == 0;
    if (sign != 0) {
      out[0] = ' ';
      out[1] = sign;
      out += 2;
      size_ += 2;
    }
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    const size_t length = size_t{1} + (magnitude >= 10u) + (magnitude >= 100u) +
                          (magnitude >= 1000u) + (magnitude >= 10000u) + (magnitude >= 100000u) +
                          (magnitude >= 1000000u) + (magnitude >= 10000000u) +
                          (magnitude >= 100000000u) + (magnitude >= 1000000000u) + minus;
    const size_t total = static_cast<size_t>(field) > length ? static_cast<size_t>(field) : length;
    std::memset(out, ' ', kQuickWidth);
    char* p = out + total;
    do {
      *--p = static_cast<char>('0' + magnitude % 10u);
      magnitude /= 10u;
    } while (magnitude != 0);
    if (minus) *--p = '-';
    size_ += total;
  }

  void AppendKnown(int32_t value, int width, char sign, ValueTexts& texts) {
    char* end = PutKnown(Room(kPutRoom), value, width, sign, texts);
    if (end != nullptr) {
      size_ = static_cast<size_t>(end - data_.get());
    } else if (sign != 0) {
      AppendAnySigned(sign == '-' ? -value : value, width, texts.Decimals(), texts.Divisor());
    } else {
      AppendAnyValue(value, width, texts.Decimals(), texts.Divisor());
    }
  }

  // A text of texts in a field of at most 30 columns: blanks as one block
  // of 32, then the whole slot copied where the text ends at the field's
  // end (what follows it in the slot is written over next). With a sign
  // character, " " and the sign first.
  static char* PutKnown(char* out, int32_t value, int width, char sign, ValueTexts& texts) {
    const char* text = nullptr;
    const size_t length = texts.Find(value, &text);
    if (length == 0 || width < 2 || width > kQuickWidth) return nullptr;
    if (sign != 0) {
      out[0] = ' ';
      out[1] = sign;
      out += 2;
    }
    const auto field = static_cast<size_t>(width - 2);
    const size_t total = field > length ? field : length;
    std::memset(out, ' ', kQuickWidth);
    std::memcpy(out + total - length, text, ValueTexts::kSlot);
    return out + total;
  }

  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};
