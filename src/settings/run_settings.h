// The run settings: plain global state that lives for the whole run and is
// never reset by a restart. InitRunSettings gives every setting its start
// value (option words are applied afterwards by the driver).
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
  char TabChar = ctrl_key::kTab;    ///< field separator of the tab-delimited export
  char QuitKey = ctrl_key::kCtrlQ;  ///< Ctrl-Q ends every dialog
  std::string ExtraKeys;            ///< appended to the keys of every menu left with Ctrl-Q
  int16_t LineWidth = 79;           ///< longest report line before a continuation
};

/// The run settings of the thread's exercise (see Model).
extern thread_local RunSettings& Run;

/// Start values of every run setting.
void InitRunSettings();
