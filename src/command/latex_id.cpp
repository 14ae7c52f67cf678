// The letters and accents of LaTeX's T1 encoding, and the id written with them.
#include "command/latex_id.h"

#include <vector>

#include "command/unicode_text.h"

namespace {

struct Letter {
  char32_t character;
  const char* tex;
};

// Letters that have no decomposition and a command of their own.
constexpr Letter kLetters[] = {
    {U'\u00DF', "\\ss{}"}, {U'\u00C6', "\\AE{}"}, {U'\u00E6', "\\ae{}"}, {U'\u00D8', "\\O{}"},
    {U'\u00F8', "\\o{}"},  {U'\u0152', "\\OE{}"}, {U'\u0153', "\\oe{}"}, {U'\u0141', "\\L{}"},
    {U'\u0142', "\\l{}"},  {U'\u0110', "\\DJ{}"}, {U'\u0111', "\\dj{}"}, {U'\u00D0', "\\DH{}"},
    {U'\u00F0', "\\dh{}"}, {U'\u00DE', "\\TH{}"}, {U'\u00FE', "\\th{}"}, {U'\u014A', "\\NG{}"},
    {U'\u014B', "\\ng{}"}, {U'\u0131', "\\i{}"},  {U'\u0237', "\\j{}"},  {U'\u0132', "\\IJ{}"},
    {U'\u0133', "\\ij{}"},
};

// Combining accents and their commands.
constexpr Letter kAccents[] = {
    {U'\u0300', "\\`"},
    {U'\u0301', "\\'"},
    {U'\u0302', "\\^"},
    {U'\u0303', "\\~"},
    {U'\u0304', "\\="},
    {U'\u0306', "\\u"},
    {U'\u0307', "\\."},
    {U'\u0308', "\\\""},
    {U'\u030A', "\\r"},
    {U'\u030B', "\\H"},
    {U'\u030C', "\\v"},
    {U'\u0323', "\\d"},
    {U'\u0326', "\\textcommabelow"},
    {U'\u0327', "\\c"},
    {U'\u0328', "\\k"},
    {U'\u0331', "\\b"},
};

const char* Find(const Letter* table, size_t size, char32_t c) {
  for (size_t k = 0; k < size; ++k) {
    if (table[k].character == c) return table[k].tex;
  }
  return nullptr;
}

// The LaTeX text of a base character, or empty.
std::string Base(char32_t c, bool accented) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
    // An accent above i or j stands on the dotless letter.
    if (accented && (c == 'i' || c == 'j')) return c == 'i' ? "\\i{}" : "\\j{}";
    return std::string(1, static_cast<char>(c));
  }
  switch (c) {
    case '-':
      return "-{}";  // never a ligature with a next '-'
    case '_':
      return "\\_";
    case '.':
    case '+':
    case '@':
      return std::string(1, static_cast<char>(c));
    default:
      break;
  }
  const char* tex = Find(kLetters, std::size(kLetters), c);
  return tex == nullptr ? std::string() : tex;
}

// Whether an accent stands above its letter (else below or through it).
bool Above(char32_t accent) {
  return accent != U'\u0323' && accent != U'\u0326' && accent != U'\u0327' && accent != U'\u0328' &&
         accent != U'\u0331';
}

// ASCII signs of a name and their LaTeX text; t1 marks those that the
// old text encoding (OT1) has no glyph for.
struct Sign {
  char character;
  const char* tex;
  bool t1;
};

constexpr Sign kSigns[] = {
    {' ', " ", false},
    {'-', "-{}", false},
    {',', ",{}", false},  // never a low quote with a next ','
    {'#', "\\#", false},
    {'$', "\\$", false},
    {'%', "\\%", false},
    {'&', "\\&", false},
    {'_', "\\_", true},
    {'{', "\\{", true},
    {'}', "\\}", true},
    {'~', "\\textasciitilde{}", true},
    {'^', "\\textasciicircum{}", true},
    {'\\', "\\textbackslash{}", true},
    {'<', "\\textless{}", true},
    {'>', "\\textgreater{}", true},
    {'|', "\\textbar{}", true},
    {'"', "\\textquotedbl{}", true},
    {'`', "\\textasciigrave{}", true},
};

// Signs outside ASCII that a name may hold, as LaTeX writes them.
constexpr Letter kUnicodeSigns[] = {
    {U'\u2019', "'"},  {U'\u2018', "`"},  {U'\u201C', "``"},
    {U'\u201D', "''"}, {U'\u2013', "--"}, {U'\u2014', "---"},
};

}  // namespace

std::string LatexNameText(std::string_view name, bool* needs_t1, char32_t* unsettable) {
  std::vector<char32_t> characters;
  size_t bad = 0;
  *needs_t1 = false;
  if (!DecodeUtf8(name, characters, bad)) {
    if (unsettable != nullptr) *unsettable = 0xFFFD;
    return {};
  }
  // The name in pieces: runs of letters (with their accents) set as an id
  // is, and each sign by its table.
  std::string tex;
  std::string word;
  char32_t refused = 0;
  const auto end_word = [&]() -> bool {
    if (word.empty()) return true;
    const std::string letters = LatexIdText(word, &refused);
    if (refused != 0) {
      if (unsettable != nullptr) *unsettable = refused;
      return false;
    }
    if (!letters.empty()) *needs_t1 = true;
    tex += letters.empty() ? word : letters;
    word.clear();
    return true;
  };
  for (char32_t c : characters) {
    const Sign* sign = nullptr;
    for (const Sign& s : kSigns) {
      if (static_cast<char32_t>(static_cast<unsigned char>(s.character)) == c) sign = &s;
    }
    const char* unicode_sign = Find(kUnicodeSigns, std::size(kUnicodeSigns), c);
    const bool plain =
        c < 0x80 && sign == nullptr &&
        !((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
    if (sign == nullptr && unicode_sign == nullptr && !plain) {
      word += EncodeUtf8(c);
      continue;
    }
    if (!end_word()) return {};
    if (sign != nullptr) {
      tex += sign->tex;
      *needs_t1 = *needs_t1 || sign->t1;
    } else if (unicode_sign != nullptr) {
      tex += unicode_sign;
    } else {
      tex += static_cast<char>(c);  // . , ' ( ) : ; ! ? / + = * @ [ ] as they stand
    }
  }
  if (!end_word()) return {};
  return tex;
}

std::string LatexIdText(std::string_view id, char32_t* unsettable) {
  std::vector<char32_t> characters;
  size_t bad = 0;
  if (!DecodeUtf8(id, characters, bad)) {
    if (unsettable != nullptr) *unsettable = 0xFFFD;
    return {};
  }
  bool ascii = true;
  for (char32_t c : characters) ascii = ascii && c < 0x80;
  if (ascii) return {};
  // Each letter's text; an accent that follows as a character of its own
  // (where Unicode has no composed letter) goes around the letter before it.
  std::vector<std::string> letters;
  for (char32_t c : characters) {
    const std::vector<char32_t> parts = CanonicalDecomposition(c);
    const char* lone_accent = Find(kAccents, std::size(kAccents), parts[0]);
    if (lone_accent != nullptr && parts.size() == 1 && !letters.empty()) {
      letters.back() = std::string(lone_accent) + "{" + letters.back() + "}";
      continue;
    }
    bool above = false;
    for (size_t k = 1; k < parts.size(); ++k) above = above || Above(parts[k]);
    std::string text = Base(parts[0], above);
    bool ok = !text.empty();
    for (size_t k = 1; ok && k < parts.size(); ++k) {
      const char* accent = Find(kAccents, std::size(kAccents), parts[k]);
      ok = accent != nullptr;
      if (ok) text = std::string(accent) + "{" + text + "}";
    }
    if (!ok) {
      if (unsettable != nullptr) *unsettable = c;
      return {};
    }
    letters.push_back(text);
  }
  std::string tex;
  for (const std::string& letter : letters) tex += letter;
  return tex;
}
