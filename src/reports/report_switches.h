// The report switches: each format-dependent report in the form chosen by
// OutputFormat (with one empty line first when written to the file), and the
// two Student-mode compositions, the problem and the solution.
#pragma once

#include "platform/text_dest.h"

void WriteModel(TextDest& dest, bool paged);
void WriteAnovaTable(TextDest& dest, bool paged);
void WriteEstEquations(TextDest& dest, bool paged);
/// The raw data listing (one empty line first when paged is false).
void WriteProblem(TextDest& dest, bool paged);
/// Factor list, cell means, the model, the estimation equations and the
/// decomposition (each when its option word is on) and the ANOVA table, an
/// empty line after each but the last.
void WriteSolution(TextDest& dest, bool paged);
