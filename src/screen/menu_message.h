// The message row of the menus: the empty row that opens the Student and the
// Teacher menu. An action that finished with something to tell (what was
// saved where) leaves one line here, and the menu that comes next writes it
// on that row instead of leaving it empty, so that the menu keeps its place.
#pragma once

#include <string>

/// Sets the line the next menu shows on its first row (one line of at most
/// 79 columns); replaces a line not yet shown.
void SetMenuMessage(std::string text);

/// Ends the first row of a menu: writes the pending message (nothing when
/// there is none), ends the line and forgets the message.
void MenuMessageRow();
