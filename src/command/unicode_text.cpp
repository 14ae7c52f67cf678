/*
 * Wraps utf8proc for decoding, encoding and normalising text. The normal forms go through Map with
 * different option sets, and the comparison key runs it twice. DecodeUtf8 reports invalid input to
 * its caller, whereas Map hands the text back unchanged.
 */
#include "command/unicode_text.h"

#include <utf8proc.h>

#include <cstdlib>

namespace {

std::string Map(std::string_view text, int options) {
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t n = utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                          static_cast<utf8proc_ssize_t>(text.size()), &mapped,
                                          static_cast<utf8proc_option_t>(options));
  // On an error nothing was allocated, so there is nothing to free.
  if (n < 0) return std::string(text);
  // utf8proc allocates the result with malloc: it is copied out first, then released with free,
  // not delete.
  std::string out(reinterpret_cast<const char*>(mapped), static_cast<size_t>(n));
  std::free(mapped);
  return out;
}

}  // namespace

bool DecodeUtf8(std::string_view text, std::vector<char32_t>& characters, size_t& bad_byte) {
  characters.clear();
  size_t i = 0;
  while (i < text.size()) {
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t n =
        utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data() + i),
                         static_cast<utf8proc_ssize_t>(text.size() - i), &c);
    // On failure characters keeps what was decoded before the bad byte; bad_byte is written only
    // here.
    if (n <= 0) {
      bad_byte = i;
      return false;
    }
    characters.push_back(static_cast<char32_t>(c));
    // n is the character's length in bytes: for "aé" i goes 0, 1, 3.
    i += static_cast<size_t>(n);
  }
  return true;
}

std::string EncodeUtf8(char32_t character) {
  utf8proc_uint8_t buffer[4];
  // n is 0 for a value above U+10FFFF, which gives an empty string.
  const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(character), buffer);
  return std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(n));
}

std::string NfcOf(std::string_view text) { return Map(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE); }

std::string NfkcOf(std::string_view text) {
  return Map(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT);
}

std::string SameTextKey(std::string_view text) {
  // Case folding can make a text that is no longer composed (or composable
  // anew), so the folded text is normalised once more.
  return NfkcOf(
      Map(text, UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT | UTF8PROC_CASEFOLD));
}

std::vector<char32_t> CanonicalDecomposition(char32_t character) {
  utf8proc_int32_t buffer[8];
  const utf8proc_ssize_t n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(character),
                                                     buffer, 8, UTF8PROC_DECOMPOSE, nullptr);
  // utf8proc returns the length needed even when it exceeds the buffer, so above 8 the buffer is
  // incomplete and the character itself is returned.
  if (n <= 0 || n > 8) return {character};
  std::vector<char32_t> out;
  for (utf8proc_ssize_t k = 0; k < n; ++k) out.push_back(static_cast<char32_t>(buffer[k]));
  return out;
}
