// The few functions of utf8proc that the command line (src/command/) calls,
// for the maker page's build: the browser's own Unicode tables answer them
// (String.prototype.normalize, the general categories and the
// default-ignorable property of its regular expressions), so that the page
// carries no Unicode tables of its own. Decoding and encoding UTF-8 are done
// here, as utf8proc does them (no surrogates, no overlong forms).
#pragma once

#include <cstddef>
#include <cstdint>

using utf8proc_int32_t = int32_t;
using utf8proc_uint8_t = uint8_t;
using utf8proc_ssize_t = ptrdiff_t;

/// The options of utf8proc_map and utf8proc_decompose_char that the command
/// line uses (the values are utf8proc's).
enum utf8proc_option_t {
  UTF8PROC_NULLTERM = (1 << 0),
  UTF8PROC_STABLE = (1 << 1),
  UTF8PROC_COMPAT = (1 << 2),
  UTF8PROC_COMPOSE = (1 << 3),
  UTF8PROC_DECOMPOSE = (1 << 4),
  UTF8PROC_CASEFOLD = (1 << 10),
  UTF8PROC_STRIPMARK = (1 << 13),
};

/// The general categories, in utf8proc's order.
enum utf8proc_category_t {
  UTF8PROC_CATEGORY_CN = 0,
  UTF8PROC_CATEGORY_LU,
  UTF8PROC_CATEGORY_LL,
  UTF8PROC_CATEGORY_LT,
  UTF8PROC_CATEGORY_LM,
  UTF8PROC_CATEGORY_LO,
  UTF8PROC_CATEGORY_MN,
  UTF8PROC_CATEGORY_MC,
  UTF8PROC_CATEGORY_ME,
  UTF8PROC_CATEGORY_ND,
  UTF8PROC_CATEGORY_NL,
  UTF8PROC_CATEGORY_NO,
  UTF8PROC_CATEGORY_PC,
  UTF8PROC_CATEGORY_PD,
  UTF8PROC_CATEGORY_PS,
  UTF8PROC_CATEGORY_PE,
  UTF8PROC_CATEGORY_PI,
  UTF8PROC_CATEGORY_PF,
  UTF8PROC_CATEGORY_PO,
  UTF8PROC_CATEGORY_SM,
  UTF8PROC_CATEGORY_SC,
  UTF8PROC_CATEGORY_SK,
  UTF8PROC_CATEGORY_SO,
  UTF8PROC_CATEGORY_ZS,
  UTF8PROC_CATEGORY_ZL,
  UTF8PROC_CATEGORY_ZP,
  UTF8PROC_CATEGORY_CC,
  UTF8PROC_CATEGORY_CF,
  UTF8PROC_CATEGORY_CS,
  UTF8PROC_CATEGORY_CO,
};

/// The one property the command line reads.
struct utf8proc_property_t {
  bool ignorable;  ///< Default_Ignorable_Code_Point
};

/// Decodes one character of str (at most len bytes) into *codepoint_ref;
/// returns its length in bytes, or a negative number for bytes that are not
/// UTF-8 (*codepoint_ref is then -1).
utf8proc_ssize_t utf8proc_iterate(const utf8proc_uint8_t* str, utf8proc_ssize_t len,
                                  utf8proc_int32_t* codepoint_ref);

/// Writes the character as UTF-8 into dst (4 bytes of room); returns the
/// bytes written.
utf8proc_ssize_t utf8proc_encode_char(utf8proc_int32_t codepoint, utf8proc_uint8_t* dst);

/// The text in the normal form the options name (NFC: STABLE | COMPOSE; NFKC
/// with COMPAT; case folded first with CASEFOLD; decomposed with DECOMPOSE,
/// its marks removed with STRIPMARK), up to a NUL with NULLTERM (strlen is
/// then not read), in a buffer of malloc
/// that *dstptr receives (ended by a NUL); returns its length, or a negative
/// number when str is not UTF-8.
utf8proc_ssize_t utf8proc_map(const utf8proc_uint8_t* str, utf8proc_ssize_t strlen,
                              utf8proc_uint8_t** dstptr, utf8proc_option_t options);

/// The canonical decomposition (DECOMPOSE) of one character into dst (room
/// for bufsize characters); returns the characters it has (more than
/// bufsize when they did not fit).
utf8proc_ssize_t utf8proc_decompose_char(utf8proc_int32_t codepoint, utf8proc_int32_t* dst,
                                         utf8proc_ssize_t bufsize, utf8proc_option_t options,
                                         int* last_boundclass);

/// The general category of the character.
utf8proc_category_t utf8proc_category(utf8proc_int32_t codepoint);

/// The properties of the character (a pointer to a value that stays valid).
const utf8proc_property_t* utf8proc_get_property(utf8proc_int32_t codepoint);
