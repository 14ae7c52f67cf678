// The output options dialog: decimal places, the output file, the output
// destination, the term widths and the report format, one key each.
#pragma once

#include "model/model_state.h"
#include "output/settings_screen.h"
#include "output/term_widths.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"

/// Shows the settings screen and changes one setting per key (P, F, D, W, O)
/// until Ctrl-Q; leaves a fresh screen header. F opens or closes the output
/// file and rewrites the disk-file state in the header in place, in yellow.
/// A number of decimal places below 0 or above 154 is refused and asked again.
void OutputOptionsDialog(OutputSettings& out, ModelState& model, const RunSettings& run);
