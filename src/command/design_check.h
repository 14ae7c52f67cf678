// The design of a class set or a design file, checked by the design rules
// that the design and levels dialogs check too (model/design_rules.h), so
// that the command line never makes a design the interactive program would
// refuse; here the broken rule gets the command line's words.
#pragma once

#include <string>

#include "documents/design_file.h"

/// Why the model cannot be built for a design, and the setting at fault.
struct DesignFault {
  std::string text;   ///< empty when the model can be built
  std::string field;  ///< "within", "between", "subjects" or "levels"
  int level = -1;     ///< for a level below 2: its index in settings.levels
};

/// Why the model cannot be built for the settings' design: negative factor counts,
/// no subject per group, more terms than the term table holds, too many
/// observations, a level below 2 or more levels than factors. A missing
/// level is 2.
DesignFault CheckDesign(const DesignSettings& settings);

/// CheckDesign's text alone (empty when the design can be built).
std::string DesignProblem(const DesignSettings& settings);

/// Why a text is not a list of option words (blank- or comma-separated, each
/// one of the option words in any case), or empty. The interactive program ignores other
/// text; on a command line or in a file that would hide a typing error.
std::string OptionWordsProblem(const std::string& text);
