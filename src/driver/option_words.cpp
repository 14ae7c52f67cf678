/*
 * Turns option words into flags of RunSettings through one table that parsing, exact matching and
 * listing share, so a new row reaches all three. InitSettings first resets the exercise, then
 * parses its sources in turn; a later source overrides an earlier one only in the flags whose
 * words it contains.
 */
#include "driver/option_words.h"

#include <cstring>

#include "model/model_state.h"
#include "screen/paging.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"

namespace {

// A word that crosses the cut is lost: MODEL+ starting at offset 250 would need 256 characters.
constexpr size_t kMaxText = 255;

struct OptionWord {
  const char* word;
  bool RunSettings::*flag;
  bool value;
};

// Searched in this order: each minus form comes after its plus form and so
// wins.
constexpr OptionWord kOptionWords[] = {
    {"MODEL+", &RunSettings::ShowModel, true},    {"ESTEQ+", &RunSettings::ShowEstEq, true},
    {"DECOMP+", &RunSettings::ShowDecomp, true},  {"CORRECTED+", &RunSettings::Corrected, true},
    {"MODEL-", &RunSettings::ShowModel, false},   {"ESTEQ-", &RunSettings::ShowEstEq, false},
    {"DECOMP-", &RunSettings::ShowDecomp, false}, {"CORRECTED-", &RunSettings::Corrected, false},
    {"EFFECTS+", &RunSettings::Effects, true},    {"EFFECTS-", &RunSettings::Effects, false},
    {"FOLLOWUP+", &RunSettings::Followup, true},  {"FOLLOWUP-", &RunSettings::Followup, false},
};

}  // namespace

void ParseOptionWords(RunSettings& run, std::string_view text) {
  std::string upper(text.substr(0, kMaxText));
  for (char& c : upper) {
    // Folds only a to z, whatever the locale; other bytes stay as they are.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (const auto& option : kOptionWords) {
    if (upper.find(option.word) != std::string::npos) run.*(option.flag) = option.value;
  }
}

bool IsOptionWord(std::string_view word) {
  std::string upper(word);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  for (const auto& option : kOptionWords) {
    if (upper == option.word) return true;
  }
  return false;
}

std::string OptionWordList() {
  std::string list;
  for (const auto& plus : kOptionWords) {
    if (!plus.value) continue;
    for (const auto& minus : kOptionWords) {
      // Pairs rows by the flag they share, not by position: MODEL- stands four rows after MODEL+.
      if (minus.flag != plus.flag || minus.value) continue;
      list += std::string(list.empty() ? "" : ", ") + plus.word + ", " + minus.word;
    }
  }
  return list;
}

void InitSettings(Exercise& ex, const std::vector<std::string>& args, const char* kestra_env,
                  std::string_view design_words) {
  // The resets must come before any parsing, or they would wipe the flags just set.
  ex.run = RunSettings{};
  ex.out = OutputSettings{};
  ex.model = ModelState{};  // the design counts start at 0, 0 and 3
  PageLines() = 0;
  if (kestra_env != nullptr && *kestra_env != '\0') {
    ParseOptionWords(ex.run, std::string_view(kestra_env).substr(0, kMaxText));
  }
  if (!design_words.empty()) ParseOptionWords(ex.run, design_words);
  std::string line;
  for (size_t i = 0; i < args.size(); ++i) {
    // The blank keeps neighbours from forming a word: "MODEL" and "+" become "MODEL +", which
    // matches nothing.
    if (i > 0) line += ' ';
    line += args[i];
    if (line.size() >= kMaxText) break;
  }
  // The last argument joined may overshoot: 250 characters, a blank and 10 more make 261, cut to
  // 255.
  if (line.size() > kMaxText) line.resize(kMaxText);
  if (!line.empty()) ParseOptionWords(ex.run, line);
}
