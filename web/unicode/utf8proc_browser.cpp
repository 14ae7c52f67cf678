// utf8proc's functions for the maker page (see utf8proc.h beside this file):
// UTF-8 decoded and encoded here, normal forms, case folding, categories and
// the default-ignorable property asked of the browser's JavaScript
// (utf8proc_browser.js).
//
// Case folding is JavaScript's upper-then-lower case mapping, which folds as
// Unicode's full case folding does for the letters of ids (ß and SS are one,
// as are K and the Kelvin sign); it serves only as the key under which two
// ids are the same.
#include <utf8proc.h>

#include <cstdlib>
#include <cstring>

// The JavaScript half (utf8proc_browser.js).
extern "C" {
// Answers the utf8proc calls by checking UTF-8 in C++ and leaving the Unicode knowledge to four
// JavaScript functions. Mapping takes two calls in a fixed order: kestra_map_text returns the
// length of the result, then kestra_copy_mapped fetches it into a buffer of that size. Since no
// handle passes between them, nothing else may map text in between. Decomposing one character goes
// through the same path, encoded first and decoded again afterwards.
int kestra_map_text(const char* text, int length, int options);
void kestra_copy_mapped(char* out, int room);
int kestra_category_of(int c);
int kestra_is_ignorable(int c);
}

namespace {

bool Valid(utf8proc_int32_t c) { return c >= 0 && c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

}  // namespace

utf8proc_ssize_t utf8proc_iterate(const utf8proc_uint8_t* str, utf8proc_ssize_t len,
                                  utf8proc_int32_t* codepoint_ref) {
  *codepoint_ref = -1;
  // Empty input gives 0, not an error code, with the code point left at -1.
  if (len <= 0) return 0;
  const utf8proc_uint8_t b = str[0];
  int length = 0;
  utf8proc_int32_t c = 0;
  utf8proc_int32_t least = 0;
  if (b < 0x80) {
    *codepoint_ref = b;
    return 1;
  } else if (b >= 0xC2 && b <= 0xDF) {
    length = 2, c = b & 0x1F, least = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3, c = b & 0x0F, least = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4, c = b & 0x07, least = 0x10000;
  } else {
    // Covers stray continuation bytes, C0 and C1, which could only begin overlong forms, and F5
    // upwards, which would lie beyond 10FFFF.
    return -3;
  }
  if (len < length) return -3;
  for (int k = 1; k < length; ++k) {
    if ((str[k] & 0xC0) != 0x80) return -3;
    c = (c << 6) | (str[k] & 0x3F);
  }
  // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, below the least value 800
  // for three bytes, and ED A0 80 to the surrogate D800. E2 82 AC passes as 20AC.
  if (c < least || !Valid(c)) return -3;
  *codepoint_ref = c;
  return length;
}

// Surrogates are not refused here: they come out as three bytes, which utf8proc_iterate then
// rejects. Returns 0, with dst untouched, for a negative number or one above 10FFFF.
utf8proc_ssize_t utf8proc_encode_char(utf8proc_int32_t c, utf8proc_uint8_t* dst) {
  const auto byte = [](utf8proc_int32_t v) { return static_cast<utf8proc_uint8_t>(v); };
  if (c < 0) return 0;
  if (c < 0x80) {
    dst[0] = byte(c);
    return 1;
  }
  if (c < 0x800) {
    dst[0] = byte(0xC0 | (c >> 6));
    dst[1] = byte(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    dst[0] = byte(0xE0 | (c >> 12));
    dst[1] = byte(0x80 | ((c >> 6) & 0x3F));
    dst[2] = byte(0x80 | (c & 0x3F));
    return 3;
  }
  if (c <= 0x10FFFF) {
    dst[0] = byte(0xF0 | (c >> 18));
    dst[1] = byte(0x80 | ((c >> 12) & 0x3F));
    dst[2] = byte(0x80 | ((c >> 6) & 0x3F));
    dst[3] = byte(0x80 | (c & 0x3F));
    return 4;
  }
  return 0;
}

utf8proc_ssize_t utf8proc_map(const utf8proc_uint8_t* str, utf8proc_ssize_t strlen,
                              utf8proc_uint8_t** dstptr, utf8proc_option_t options) {
  *dstptr = nullptr;
  if ((options & UTF8PROC_NULLTERM) != 0) {
    strlen = static_cast<utf8proc_ssize_t>(std::strlen(reinterpret_cast<const char*>(str)));
  }
  // The whole text is checked before JavaScript sees it, so bad bytes give -3 and leave *dstptr
  // null.
  for (utf8proc_ssize_t i = 0; i < strlen;) {
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(str + i, strlen - i, &c);
    if (n <= 0) return -3;
    i += n;
  }
  const int length = kestra_map_text(reinterpret_cast<const char*>(str), static_cast<int>(strlen),
                                     static_cast<int>(options));
  // One byte more than the length, for the closing NUL.
  auto* out = static_cast<utf8proc_uint8_t*>(std::malloc(static_cast<size_t>(length) + 1));
  if (out == nullptr) return -1;
  kestra_copy_mapped(reinterpret_cast<char*>(out), length + 1);
  *dstptr = out;
  return length;
}

utf8proc_ssize_t utf8proc_decompose_char(utf8proc_int32_t codepoint, utf8proc_int32_t* dst,
                                         utf8proc_ssize_t bufsize, utf8proc_option_t options,
                                         int* /*last_boundclass*/) {
  utf8proc_uint8_t one[4];
  const utf8proc_ssize_t n = utf8proc_encode_char(codepoint, one);
  if (n == 0) return -3;
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(one, n, &mapped, static_cast<utf8proc_option_t>(options | UTF8PROC_DECOMPOSE));
  if (length < 0) return length;
  utf8proc_ssize_t count = 0;
  for (utf8proc_ssize_t i = 0; i < length;) {
    utf8proc_int32_t c = 0;
    i += utf8proc_iterate(mapped + i, length - i, &c);
    // Counting goes on when dst is full, so a result above bufsize tells the caller how much room
    // is needed.
    if (count < bufsize) dst[count] = c;
    ++count;
  }
  // The early return above has nothing to free, since utf8proc_map leaves the pointer null when it
  // fails.
  std::free(mapped);
  return count;
}

utf8proc_category_t utf8proc_category(utf8proc_int32_t codepoint) {
  // Cast without a check, so JavaScript must number the categories in the order of the enum, from
  // 0 for CN to 29 for CO.
  return static_cast<utf8proc_category_t>(kestra_category_of(codepoint));
}

const utf8proc_property_t* utf8proc_get_property(utf8proc_int32_t codepoint) {
  static const utf8proc_property_t kIgnorable{true};
  static const utf8proc_property_t kShown{false};
  return kestra_is_ignorable(codepoint) != 0 ? &kIgnorable : &kShown;
}
