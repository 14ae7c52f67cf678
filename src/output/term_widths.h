// The term widths dialog: pages of 10 terms with the column width of each
// term in the decomposition and effect-code reports, changed one at a time.
#pragma once

#include <cstdint>

#include "model/model_state.h"
#include "settings/run_settings.h"

/// Largest width a term column may be given.
constexpr int kMaxTermWidth = 253;

/// Shows page 1 of the widths and changes a width per green digit typed;
/// N and P turn the pages; returns on Ctrl-Q (the caller redraws its screen).
/// A width outside 1..253 is refused and asked again.
void TermWidthsDialog(ModelState& model, const RunSettings& run);

/// Draws page p of the widths below a fresh screen header; does nothing when
/// p is not a page of the model.
void ShowWidthsPage(const ModelState& model, const RunSettings& run, int16_t page);
