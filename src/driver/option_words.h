// Start-up settings: the start values of every setting and the option words
// of the environment variable KESTRA and the command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reports/exercise.h"
#include "settings/run_settings.h"

/// Sets every flag of run whose option word ("MODEL+", ..., "CORRECTED-") occurs in
/// the text, upper-cased, as a plain substring; plus forms are applied first,
/// so a text holding both forms of a word switches it off.
void ParseOptionWords(RunSettings& run, std::string_view text);

/// True when word, in any case, is exactly one of the option words.
bool IsOptionWord(std::string_view word);

/// Every option word, each plus form followed by its minus form: "MODEL+,
/// MODEL-, ESTEQ+, ...".
std::string OptionWordList();

/// Gives every run and output setting of ex and its model state their start
/// values, then applies the
/// option words of KESTRA (value cut to 255 characters), then those of a
/// design file (design_words), and then of the arguments joined by single
/// blanks (cut to 255 characters).
void InitSettings(Exercise& ex, const std::vector<std::string>& args, const char* kestra_env,
                  std::string_view design_words = {});
