// The settings screen of the output options dialog: the current decimal
// places, disk file, destination, widths and format, one row each, drawn
// from a table of rows. The dialog's actions stand in options_dialog.cpp,
// one per row.
#pragma once

#include "settings/output_settings.h"
#include "settings/run_settings.h"

/// Screen row (1-based, below a fresh screen header) of the option with
/// that key: the rows follow the title and its rule (from TopRow() + 4).
int OptionsRow(char key);
int OptionsRowP();       ///< "P = decimal Places"
int OptionsRowF();       ///< "F = disk File"
int OptionsRowD();       ///< "D = output Destination"
int OptionsPromptRow();  ///< the "Type capital letter ..." prompt, after an empty row

/// Draws the settings screen below a fresh screen header; the cursor is left
/// after the prompt "Type capital letter to select option to be changed, or
/// Ctrl-Q to proceed: ".
void ShowOutputSettings(const OutputSettings& out, const RunSettings& run);
