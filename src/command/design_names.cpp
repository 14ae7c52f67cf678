/*
 * Turns a [names] table into DesignNames, or into the line and words of the first fault met.
 * ReadDesignNames walks the keys, passes texts through NameText and hands each factor's table to
 * ReadFactor; once all keys are read it checks the names together for repeated columns. The
 * helpers report a fault by throwing Fault, which ReadDesignNames catches and returns as a
 * NamesFault. Names of factors, levels and the score are kept beside an ASCII form that AsciiOf
 * makes from the cleaned text.
 */
#include "command/design_names.h"

#include <utf8proc.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "command/shown_text.h"
#include "command/unicode_text.h"

namespace {

struct Fault {
  int line;
  std::string text;
};

int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

// Whether c may stand in a name: anything that shows (letters, marks,
// digits, punctuation, symbols) and the blank; a blank of another kind is
// taken as the blank, a line break or tab only in a paragraph.
enum class Kind { kShows, kBlank, kRefused };

Kind KindOf(char32_t c, bool paragraph) {
  if (c == ' ') return Kind::kBlank;
  // Line breaks and tabs are settled before Unshown is asked, so that a paragraph can take them as
  // blanks while a name refuses them.
  if (c == '\n' || c == '\t' || c == '\r') return paragraph ? Kind::kBlank : Kind::kRefused;
  if (Unshown(c)) return Kind::kRefused;
  return utf8proc_category(static_cast<utf8proc_int32_t>(c)) == UTF8PROC_CATEGORY_ZS ? Kind::kBlank
                                                                                     : Kind::kShows;
}

// The text of a name: NFC, blanks run together, none at either end.
std::string NameText(const toml::node& node, const std::string& field, size_t longest,
                     bool paragraph) {
  const auto* value = node.as_string();
  if (value == nullptr) throw Fault{LineOf(node), field + " must be a text in quotes"};
  std::vector<char32_t> characters;
  size_t bad = 0;
  // Composed before decoding, so that a letter typed with a separate accent counts as one
  // character against the limit where a composed form exists.
  if (!DecodeUtf8(NfcOf(value->get()), characters, bad))
    throw Fault{LineOf(node), field + " is not valid UTF-8"};
  std::string text;
  size_t count = 0;
  bool blank = false;
  for (const char32_t c : characters) {
    const Kind kind = KindOf(c, paragraph);
    if (kind == Kind::kRefused) {
      throw Fault{LineOf(node),
                  field + " holds the character " + CodePointText(c) +
                      (paragraph ? "" : " (a name is one line of characters that show)")};
    }
    if (kind == Kind::kBlank) {
      // A blank is only remembered here and written before the next character that shows. With
      // count 0 it is forgotten, and one still pending at the end is never written: "  Reaction
      // time " becomes "Reaction time", 13 characters.
      blank = count > 0;
      continue;
    }
    if (blank) {
      text += ' ';
      ++count;
      blank = false;
    }
    text += EncodeUtf8(c);
    ++count;
  }
  if (text.empty()) throw Fault{LineOf(node), field + " is empty"};
  if (count > longest) {
    throw Fault{LineOf(node), field + " is longer than " + std::to_string(longest) +
                                  " characters (it has " + std::to_string(count) + ")"};
  }
  return text;
}

// The ASCII form of a name: compatibility forms, accents dropped, any other
// character outside ASCII a blank.
std::string AsciiOf(const std::string& text) {
  utf8proc_uint8_t* mapped = nullptr;
  // UTF8PROC_NULLTERM makes the call ignore the length 0 and read up to the terminating zero. The
  // result is allocated with malloc, so it is copied and then freed below; on failure the text
  // goes on unmapped.
  const utf8proc_ssize_t length = utf8proc_map(
      reinterpret_cast<const utf8proc_uint8_t*>(text.c_str()), 0, &mapped,
      static_cast<utf8proc_option_t>(UTF8PROC_NULLTERM | UTF8PROC_STABLE | UTF8PROC_COMPAT |
                                     UTF8PROC_DECOMPOSE | UTF8PROC_STRIPMARK));
  std::string folded = length < 0 ? text : std::string(reinterpret_cast<char*>(mapped));
  std::free(mapped);
  std::string ascii;
  for (size_t at = 0; at < folded.size(); ++at) {
    const auto byte = static_cast<unsigned char>(folded[at]);
    // Continuation bytes match neither branch, so a character of several bytes leaves one blank:
    // "Größe" becomes "Gro e", the ö losing its mark and the ß having no ASCII form here.
    if (byte < 0x80) {
      ascii += folded[at];
    } else if ((byte & 0xC0) != 0x80) {
      ascii += ' ';  // the first byte of a character outside ASCII
    }
  }
  return ascii;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// One factor: { name = "...", levels = ["...", ...] }.
FactorNaming ReadFactor(const toml::node& node, const std::string& letter, int levels) {
  const auto* table = node.as_table();
  if (table == nullptr) {
    throw Fault{LineOf(node), "[names] " + letter + " must be { name = \"...\", levels = [...] }"};
  }
  FactorNaming factor;
  bool named = false;
  for (auto&& [key, value] : *table) {
    const std::string word(key.str());
    const std::string field = "[names] " + letter + "." + word;
    if (word == "name") {
      factor.name = NameText(value, field, kLongestName, false);
      factor.ascii_name = AsciiOf(factor.name);
      named = true;
    } else if (word == "levels") {
      const auto* array = value.as_array();
      if (array == nullptr) throw Fault{LineOf(value), field + " must be an array of texts"};
      // Counted before any label is read, so that the labels kept match the factor's levels one to
      // one.
      if (array->size() != static_cast<size_t>(levels)) {
        throw Fault{LineOf(value), field + " has " + std::to_string(array->size()) +
                                       (array->size() == 1 ? " label" : " labels") + " for the " +
                                       std::to_string(levels) + " levels of factor " + letter};
      }
      std::map<std::string, size_t> seen;
      for (size_t l = 0; l < array->size(); ++l) {
        const std::string label =
            NameText((*array)[l], field + "[" + std::to_string(l + 1) + "]", kLongestName, false);
        // The map holds each label's comparison key with its place counted from 1, so that the
        // error can name both: "old", "young", "Old" reports levels 1 and 3.
        const auto [at, fresh] = seen.emplace(SameTextKey(label), l + 1);
        if (!fresh) {
          throw Fault{LineOf((*array)[l]), field + ": levels " + std::to_string(at->second) +
                                               " and " + std::to_string(l + 1) +
                                               " have the same label " + Quoted(label)};
        }
        factor.levels.push_back(label);
        factor.ascii_levels.push_back(AsciiOf(label));
      }
    } else {
      throw Fault{static_cast<int>(key.source().begin.line),
                  field + " is not a key of a factor (its keys are name and levels)"};
    }
  }
  if (!named) throw Fault{LineOf(node), "[names] " + letter + " needs a name"};
  // No levels key was read: a factor of three levels gets the labels 1, 2 and 3, in both forms.
  if (factor.levels.empty()) {
    for (int l = 1; l <= levels; ++l) {
      factor.levels.push_back(std::to_string(l));
      factor.ascii_levels.push_back(std::to_string(l));
    }
  }
  return factor;
}

}  // namespace

NamesFault ReadDesignNames(const toml::node& node, const std::vector<int>& levels, int within,
                           DesignNames& names) {
  names = DesignNames{};
  const int factors = static_cast<int>(levels.size());
  try {
    const auto* table = node.as_table();
    if (table == nullptr) throw Fault{LineOf(node), "names must be a table ([names])"};
    for (auto&& [key, value] : *table) {
      const std::string word(key.str());
      if (word == "score") {
        names.score = NameText(value, "[names] score", kLongestName, false);
        names.ascii_score = AsciiOf(names.score);
      } else if (word == "unit") {
        names.unit = NameText(value, "[names] unit", kLongestUnit, false);
      } else if (word == "scenario") {
        names.scenario = NameText(value, "[names] scenario", kLongestScenario, true);
      } else if (word.size() == 1 && word[0] >= 'A' && word[0] <= 'Z') {
        // k counts from 1; it is tested against the number of factors before levels is indexed
        // with k - 1.
        const int k = FactorOfLetter(word[0]);
        if (k > factors) {
          throw Fault{static_cast<int>(key.source().begin.line),
                      "[names] " + word + ": the design has no factor " + word +
                          (factors == 0   ? std::string(" (it has no factors)")
                           : factors == 1 ? std::string(" (its one factor is A)")
                                          : " (its factors are A to " + FactorName(factors) + ")")};
        }
        // Grows to the highest letter met and never shrinks: naming only C gives three entries,
        // the first two left as default FactorNaming.
        if (names.factors.size() < static_cast<size_t>(k))
          names.factors.resize(static_cast<size_t>(k));
        names.factors[static_cast<size_t>(k - 1)] =
            ReadFactor(value, word, levels[static_cast<size_t>(k - 1)]);
      } else {
        throw Fault{static_cast<int>(key.source().begin.line),
                    "[names] has no key \"" + ShownText(word) +
                        "\" (its keys are score, unit, scenario and the factors' letters)"};
      }
    }
    // Needs the names of the whole table, so it runs after the loop; a clash can involve several
    // keys, hence the line of the table itself.
    if (std::string twice = RepeatedColumn(names, levels, within); !twice.empty())
      throw Fault{LineOf(node), twice};
  } catch (const Fault& fault) {
    // Drops what was read before the fault, so that the caller gets empty names with it and never
    // a part of the table.
    names = DesignNames{};
    return NamesFault{fault.line, fault.text};
  }
  return {};
}
