// The cell means report: the grand mean and the mean of every cell of every
// fixed term, built from the parameter values.
#pragma once

#include "platform/text_dest.h"

/// Writes the report (with one empty line first when paged is false).
void WriteCellMeans(TextDest& dest, bool paged);
