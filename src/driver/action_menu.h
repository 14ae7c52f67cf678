// The action menu after every data set: the Student menu (problem, solution,
// save both to a file) and the Teacher menu of single reports, notepad lines,
// exports and output options.
#pragma once

/// Repeats the menu of the current mode until Ctrl-Q; returns having drawn a
/// fresh screen header.
void ActionMenu();
