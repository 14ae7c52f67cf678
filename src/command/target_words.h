// The targets of a class set as the command line writes them:
// "A=significant,B=ns" and "200,2000".
#pragma once

#include <string>
#include <vector>

#include "data/exercise_targets.h"

/// --targets: TERM=WORD pairs separated by commas (blanks around each part
/// are ignored), WORD one of significant, sig, not significant, ns, any.
/// False with why otherwise.
bool ParseTargetList(const std::string& text, std::vector<TermTarget>& targets, std::string& why);

/// A decimal number as typed ("-1.5", "200"): digits with an optional sign
/// and decimal point, nothing else. False when text is not one.
bool ParseDecimal(const std::string& text, double& value);

/// --range and --mean: two decimal numbers separated by a comma. False with
/// why otherwise (option names the option).
bool ParseValueInterval(const std::string& text, const std::string& option, ValueInterval& interval,
                        std::string& why);
