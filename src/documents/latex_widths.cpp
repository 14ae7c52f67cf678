#include "documents/latex_widths.h"

#include <algorithm>

namespace {

// Glyph widths measured by TeX (\settowidth, \fontcharwd) with cmr10 at
// 10.95pt (the 11pt article's normal size), cmr10, cmmi10 and cmsy10 at
// 10pt (\small) and cmmi7 (its subscripts).
constexpr double kTextDigit = 5.475;
constexpr double kTextPoint = 3.04167;
constexpr double kTextHyphen = 3.65;
constexpr double kTextThinSpace = 1.82506;
constexpr double kTextCapital[11] = {8.21251, 7.75627, 7.90834, 8.3646,  7.45209, 7.14793,
                                     8.59273, 8.21251, 3.95416, 5.62709, 8.5167};  // A..K
constexpr double kTextWidest = 8.6;

constexpr double kMathDigit = 5.0;
constexpr double kMathPoint = 2.77779;
constexpr double kMathSign = 7.7778;              // +, the minus sign, =
constexpr double kMathBinarySpace = 2 * 2.22222;  // \medmuskip on both sides
constexpr double kMathCdots = 14.44432;
constexpr double kMathParen = 3.8889;
constexpr double kMathY = 8.02779;
constexpr double kMathMu = 6.02548;
constexpr double kMathPi = 6.05905;
constexpr double kMathGreek[11] = {6.43404, 6.18402, 5.73285, 4.8229,  4.66318, 5.11285,
                                   5.32408, 4.97223, 3.53937, 5.76158, 5.83336};  // alpha..lambda
constexpr double kMathWidest = 8.1;
// Subscript letters i..t, \scriptspace, and an allowance for the italic
// correction and kerning that TeX adds to a subscript.
constexpr double kScriptLetter[12] = {2.82928, 3.30907, 4.25119, 2.52893, 7.09612, 4.94333,
                                      3.94722, 4.12234, 3.66518, 3.71298, 3.77432, 3.02084};
constexpr double kScriptPoint = 2.3;
constexpr double kScriptWidest = 7.1;
constexpr double kScriptSpace = 0.5;
constexpr double kSubscriptAllowance = 1.0;

}  // namespace

double TextWidth(std::string_view text) {
  double width = 0.0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == ',') {
      width += kTextThinSpace;
      ++i;
    } else if (c >= '0' && c <= '9') {
      width += kTextDigit;
    } else if (c == '.') {
      width += kTextPoint;
    } else if (c == '-') {
      width += kTextHyphen;
    } else if (c >= 'A' && c <= 'K') {
      width += kTextCapital[c - 'A'];
    } else {
      width += kTextWidest;
    }
  }
  return width;
}

double SmallMathWidth(std::string_view text) {
  if (text.substr(0, 7) == "=\\cdots")
    return kMathSign + kMathCdots + SmallMathWidth(text.substr(7));
  double width = 0.0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      width += kMathDigit;
    } else if (c == '.') {
      width += kMathPoint;
    } else if (c == '+' || c == '-' || c == '=') {
      width += kMathSign;
    } else {
      width += kMathWidest;
    }
  }
  return width;
}

double BinaryMinusWidth() { return kMathSign + kMathBinarySpace; }

double TermHeadWidth(const std::string& name, const std::string& subscript) {
  // The letters of the symbol: all but those in parentheses.
  const std::string letters = name.substr(0, name.find('('));
  double width = 0.0;
  for (const char c : letters) {
    if (c == 'Y') {
      width += kMathY;
    } else if (c == 'u') {
      width += kMathMu;
    } else if (c == 'S') {
      width += kMathPi;
    } else if (c >= 'A' && c <= 'K') {
      width += kMathGreek[c - 'A'];
    } else {
      width += kMathWidest;
    }
  }
  if (letters.size() > 1) width += 2 * kMathParen;
  if (!subscript.empty()) {
    for (const char c : subscript) {
      width += c >= 'i' && c <= 't' ? kScriptLetter[c - 'i']
               : c == '.'           ? kScriptPoint
                                    : kScriptWidest;
    }
    width += kScriptSpace + kSubscriptAllowance;
  }
  return width;
}

std::vector<std::pair<int, int>> ColumnParts(const std::vector<double>& widths, double first_fixed,
                                             double later_fixed, double gap, double available,
                                             int most) {
  const int n = static_cast<int>(widths.size());
  most = std::max(most, 1);
  const auto fits = [&](int first, int last) {
    double width = (first == 0 ? first_fixed : later_fixed) + gap * (last - first);
    for (int c = first; c <= last; ++c) width += widths[static_cast<size_t>(c)];
    return width <= available;
  };
  // As many columns as fit in every part, one after the other.
  std::vector<std::pair<int, int>> greedy;
  for (int first = 0; first < n;) {
    int last = first;
    while (last + 1 < n && last + 1 - first < most && fits(first, last + 1)) ++last;
    greedy.emplace_back(first, last);
    first = last + 1;
  }
  // The same number of parts, of sizes that differ by at most one, if they fit.
  const int parts = static_cast<int>(greedy.size());
  if (parts <= 1) return greedy;
  std::vector<std::pair<int, int>> even;
  for (int p = 0, first = 0; p < parts; ++p) {
    const int size = n / parts + (p < n % parts ? 1 : 0);
    even.emplace_back(first, first + size - 1);
    if (size > most || !fits(first, first + size - 1)) return greedy;
    first += size;
  }
  return even;
}
