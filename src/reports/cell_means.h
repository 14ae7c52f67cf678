// The cell means report: the grand mean and the mean of every cell of every
// fixed term (reports/cell_mean_rows.h), as plain text.
#pragma once

#include "platform/text_dest.h"
#include "reports/cell_mean_rows.h"
#include "reports/exercise.h"

/// Writes the report of the current exercise (with one empty line first
/// when paged is false).
void WriteCellMeans(const Exercise& ex, TextDest& dest, bool paged);

/// Writes the report of rows, as WriteCellMeans does.
void WriteCellMeanRows(const Exercise& ex, TextDest& dest, bool paged, const CellMeanRows& rows);
