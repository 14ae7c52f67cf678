// The [names] table of a design file: the names of the factors and their
// levels, of the score and its unit, and the scenario of the study, checked
// for what every document that shows them can hold.
//
//   [names]
//   score = "Reaction time"
//   unit = "ms"
//   scenario = "Twenty-four volunteers, young and old, ..."
//   A = { name = "Cue", levels = ["valid", "neutral", "invalid"] }
//   B = { name = "Age", levels = ["young", "old"] }
//
// Every key is optional. A factor's `levels` may be left out: its levels are
// then labelled 1, 2, ...
#pragma once

#include <toml++/toml.h>

#include <string>
#include <vector>

#include "model/factor_names.h"

/// Limits of the names, in characters (code points, after NFC).
constexpr size_t kLongestName = 40;        ///< a factor, a level, the score
constexpr size_t kLongestUnit = 20;        ///< the score's unit
constexpr size_t kLongestScenario = 2000;  ///< the scenario

/// What is wrong with a [names] table: its line in the file (0: none) and
/// the words, naming the field ("[names] A.levels[2]: ...").
struct NamesFault {
  int line = 0;
  std::string text;
};

/// Reads the [names] table `node` for a design of `levels.size()` factors
/// with those level counts, the first `within` of them within subjects, into
/// names. Each text is made NFC; blanks (and
/// in the scenario line breaks and tabs) run together into one space and
/// none stands at either end. Refused: a text that is not a string, empty,
/// longer than its limit, or holding a control, format, private-use or
/// unassigned character; an unknown key or a letter of no factor of the
/// design; a count of level labels other than the factor's levels; two
/// levels of one factor with the same label (compared as ids are: NFKC with
/// case folded); and names whose data files would hold one column twice
/// (two factors of one name, a factor named "subject" or like the score, a
/// within cell's labels joined by "_" like another's or like a factor's
/// name; compared as they are). The fault,
/// or an empty text.
NamesFault ReadDesignNames(const toml::node& node, const std::vector<int>& levels, int within,
                           DesignNames& names);
