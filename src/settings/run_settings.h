// The run settings of an exercise: the mode and the option words; they live
// for the whole run and are never reset by a restart. A value starts with
// every setting at its start value (option words are applied afterwards).
#pragma once

#include <cstdint>
#include <string>

#include "platform/console.h"

struct RunSettings {
  bool TeacherMode = false;         ///< chosen once by the mode screen
  bool RecordOn = true;             ///< the usage record is written (Student mode)
  bool ShowModel = true;            ///< option word MODEL
  bool ShowEstEq = true;            ///< option word ESTEQ
  bool ShowDecomp = true;           ///< option word DECOMP
  bool Corrected = false;           ///< option word CORRECTED
  bool Effects = false;             ///< option word EFFECTS: effect sizes after the ANOVA table
  bool Followup = false;            ///< option word FOLLOWUP: follow-up tests after them
  char TabChar = ctrl_key::kTab;    ///< field separator of the tab-delimited export
  char QuitKey = ctrl_key::kCtrlQ;  ///< Ctrl-Q ends every dialog
  /// Appended to the keys of every menu left with the quit key; starts as it.
  std::string ExtraKeys = std::string(1, ctrl_key::kCtrlQ);
  int16_t LineWidth = 79;  ///< longest report line before a continuation
};
