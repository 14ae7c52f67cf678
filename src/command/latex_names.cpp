/*
 * Turns the names of a design into LaTeX text, or refuses them with a message that names the field
 * and the character. LatexNames copies the names and passes each through LatexText, which decodes
 * the UTF-8, looks up signs in two tables and leaves accented and other letters to LatexIdText. An
 * empty result for a name that is not empty means refusal, and the first refusal ends the
 * conversion.
 */
#include "command/latex_names.h"

#include <cstdio>
#include <vector>

#include "command/latex_id.h"
#include "command/shown_text.h"
#include "command/unicode_text.h"

namespace {

struct Symbol {
  char32_t character;
  const char* tex;
};

// Characters of ASCII that LaTeX reads as commands, or that would be read as
// the star or the optional argument of a table's line break before a row
// (the asterisk, the brackets), or join into a dash (the hyphen).
constexpr Symbol kAscii[] = {
    {'\\', "\\textbackslash{}"},
    {'{', "\\{"},
    {'}', "\\}"},
    {'$', "\\$"},
    {'&', "\\&"},
    {'#', "\\#"},
    {'^', "\\textasciicircum{}"},
    {'_', "\\_"},
    {'%', "\\%"},
    {'~', "\\textasciitilde{}"},
    {'<', "\\textless{}"},
    {'>', "\\textgreater{}"},
    {'|', "\\textbar{}"},
    {'"', "\\textquotedbl{}"},
    {'[', "{[}"},
    {']', "{]}"},
    {'-', "-{}"},
    {'*', "{*}"},
};

// Symbols outside ASCII that names of studies and units use.
constexpr Symbol kSymbols[] = {
    {U'\u00B5', "\\textmu{}"},
    {U'\u03BC', "\\textmu{}"},
    {U'\u00B0', "\\textdegree{}"},
    {U'\u2013', "\\textendash{}"},
    {U'\u2014', "\\textemdash{}"},
    {U'\u2018', "\\textquoteleft{}"},
    {U'\u2019', "\\textquoteright{}"},
    {U'\u201C', "\\textquotedblleft{}"},
    {U'\u201D', "\\textquotedblright{}"},
    {U'\u2026', "\\textellipsis{}"},
    {U'\u00D7', "\\texttimes{}"},
    {U'\u00B1', "\\textpm{}"},
    {U'\u20AC', "\\texteuro{}"},
    {U'\u00A7', "\\S{}"},
    {U'\u00AB', "\\guillemotleft{}"},
    {U'\u00BB', "\\guillemotright{}"},
    {U'\u00B7', "\\textperiodcentered{}"},
    {U'\u00B2', "\\texttwosuperior{}"},
    {U'\u00B3', "\\textthreesuperior{}"},
    {U'\u00BD', "\\textonehalf{}"},
    {U'\u00BF', "\\textquestiondown{}"},
    {U'\u00A1', "\\textexclamdown{}"},
    {U'\u00F7', "\\textdiv{}"},
};

const char* Find(const Symbol* table, size_t size, char32_t c) {
  for (size_t k = 0; k < size; ++k)
    if (table[k].character == c) return table[k].tex;
  return nullptr;
}

// Whether c is a combining accent, which belongs to the letter before it.
bool Combining(char32_t c) { return c >= 0x0300 && c <= 0x036F; }

}  // namespace

// Works one letter at a time, each taken together with the combining accents after it. For example
// "a_é" gives a, then \_ from kAscii, then \'{e} from LatexIdText. Text that is not UTF-8 is
// refused as U+FFFD.
std::string LatexText(std::string_view text, char32_t* unsettable) {
  std::vector<char32_t> characters;
  size_t bad = 0;
  if (!DecodeUtf8(text, characters, bad)) {
    if (unsettable != nullptr) *unsettable = 0xFFFD;
    return {};
  }
  std::string tex;
  for (size_t at = 0; at < characters.size();) {
    const char32_t c = characters[at];
    size_t end = at + 1;
    while (end < characters.size() && Combining(characters[end])) ++end;
    // The tables serve only a character without accents after it. An "e" followed by U+0301 must
    // reach LatexIdText whole, or the accent would be cut off from its letter.
    if (end == at + 1) {
      if (const char* command = Find(kAscii, std::size(kAscii), c)) {
        tex += command;
        ++at;
        continue;
      }
      // Must follow the kAscii lookup, which has already taken the characters that need a command.
      if (c < 0x80) {
        tex += static_cast<char>(c);
        ++at;
        continue;
      }
      if (const char* command = Find(kSymbols, std::size(kSymbols), c)) {
        tex += command;
        ++at;
        continue;
      }
    }
    // A letter and its accents.
    std::string letter;
    for (size_t k = at; k < end; ++k) letter += EncodeUtf8(characters[k]);
    char32_t refused = 0;
    const std::string set = LatexIdText(letter, &refused);
    // LatexIdText also returns empty for pure ASCII, but whatever gets here holds at least one
    // character beyond ASCII, so empty means it was refused.
    if (set.empty()) {
      if (unsettable != nullptr) *unsettable = refused != 0 ? refused : c;
      return {};
    }
    tex += set;
    at = end;
  }
  return tex;
}

// The error must be empty on entry, since convert does nothing once it is set.
DesignNames LatexNames(const DesignNames& names, std::string& error) {
  DesignNames tex = names;
  const auto convert = [&error](std::string& text, const std::string& field) {
    // An empty name is skipped because LatexText would return empty for it, which reads as a
    // refusal below.
    if (!error.empty() || text.empty()) return;
    char32_t c = 0;
    std::string set = LatexText(text, &c);
    if (set.empty()) {
      const std::string code = CodePointText(c);
      error = field + " holds " + ShownText(EncodeUtf8(c)) + " (" + code +
              "), which the LaTeX documents cannot set: --format latex and pdf take names in "
              "Latin letters, with or without accents, digits, punctuation and a few symbols";
      return;
    }
    text = set;
  };
  convert(tex.score, "[names] score");
  convert(tex.unit, "[names] unit");
  convert(tex.scenario, "[names] scenario");
  for (size_t k = 0; k < tex.factors.size(); ++k) {
    // Factors and levels count from 1 in messages: k = 0, l = 1 is reported as levels[2] of the
    // first factor.
    const std::string letter = FactorName(static_cast<int>(k) + 1);
    convert(tex.factors[k].name, "[names] " + letter + ".name");
    for (size_t l = 0; l < tex.factors[k].levels.size(); ++l)
      convert(tex.factors[k].levels[l],
              "[names] " + letter + ".levels[" + std::to_string(l + 1) + "]");
  }
  // After a refusal the copy is only partly converted, so it is dropped.
  return error.empty() ? tex : NoNames();
}
