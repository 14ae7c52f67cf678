// The keys of the Teacher session that many tests start from: one within
// and one between factor of 2 levels, 2 subjects; u = 50, A = 3, B = -2,
// AB = 1 typed and the subject terms drawn with a Maximum of 0 (all zero).
#pragma once

#include <string>

#include "platform/scripted_console.h"

namespace teacher_keys {
/// Mode choice and the design dialog, closed: the levels dialog is open.
inline const std::string kDesign =
    "t"
    "w1\rb1\rs2\r" +
    script_key::kCtrlQ;
/// The levels (2 and 2) taken: the estimate editor is open.
inline const std::string kLevels = kDesign + script_key::kCtrlQ;
/// The estimates typed and the editor closed: the action menu is open.
inline const std::string kMenu = kLevels +
                                 "050\r"
                                 "13\r"
                                 "2-2\r"
                                 "31\r"
                                 "40\r"
                                 "50\r" +
                                 script_key::kCtrlQ;
}  // namespace teacher_keys
