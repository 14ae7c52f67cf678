// The two edit-in-place forms that describe the design: the numbers of
// within- and between-subjects factors and of subjects per group, and the
// levels of every factor. The levels dialog ends by building the model.
#pragma once

#include <cstdint>
#include <vector>

/// The design dialog; ends on Ctrl-Q with a design the model can hold.
void DesignDialog();
/// The levels dialog; every factor starts at 2 levels (or at start_levels,
/// one per factor, when given for a design file); ends on Ctrl-Q by building
/// the model.
void LevelsDialog(const std::vector<int16_t>* start_levels = nullptr);
