// The cell means report: the grand mean and the mean of every cell of every
// fixed term (reports/cell_mean_rows.h), as plain text.
#pragma once

#include "platform/text_dest.h"
#include "reports/cell_mean_rows.h"

/// Writes the report of the current exercise (with one empty line first
/// when paged is false).
void WriteCellMeans(TextDest& dest, bool paged);

/// Writes the report of rows, as WriteCellMeans does.
void WriteCellMeanRows(TextDest& dest, bool paged, const CellMeanRows& rows);
