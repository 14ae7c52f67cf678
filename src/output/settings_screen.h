// The settings screen of the output options dialog: the current decimal
// places, disk file, destination, widths and format, one row each.
#pragma once

/// Screen rows (1-based, below a fresh screen header) of the settings screen.
int OptionsRowP();       ///< "P = decimal Places" (TopRow + 4)
int OptionsRowF();       ///< "F = disk File" (TopRow + 5)
int OptionsRowD();       ///< "D = output Destination" (TopRow + 6)
int OptionsPromptRow();  ///< the "Type capital letter ..." prompt (TopRow + 10)

/// Draws the settings screen below a fresh screen header; the cursor is left
/// after the prompt "Type capital letter to select option to be changed, or
/// Ctrl-Q to proceed: ".
void ShowOutputSettings();
