// Unicode pieces of the command line, from utf8proc: decoding UTF-8 into
// characters, normal forms and the key under which ids are compared.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// The characters (code points) of UTF-8 text; false with the offset of the
/// first byte that does not begin a valid UTF-8 character otherwise.
bool DecodeUtf8(std::string_view text, std::vector<char32_t>& characters, size_t& bad_byte);

/// One character as UTF-8.
std::string EncodeUtf8(char32_t character);

/// text in normal form NFC (composed); text itself when it is not UTF-8.
std::string NfcOf(std::string_view text);

/// text in normal form NFKC (compatibility characters replaced by the
/// characters they stand for: a full-width A by A, a ligature by its
/// letters); text itself when it is not UTF-8.
std::string NfkcOf(std::string_view text);

/// The key under which two texts are the same text: NFKC with case folded,
/// so that "É", "é" (composed or not) and a full-width "Ｅ" with its accent are one.
std::string SameTextKey(std::string_view text);

/// The canonical decomposition of one character: the character itself when
/// it has none, else its base followed by its combining marks.
std::vector<char32_t> CanonicalDecomposition(char32_t character);
