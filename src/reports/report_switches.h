// The report switches: each format-dependent report in the form chosen by
// OutputFormat (with one empty line first when written to the file), and the
// two Student-mode compositions, the problem and the solution.
//
// Every report of reports/ has the form void Write...(TextDest& dest, bool
// paged): it writes text and ends lines on dest, nothing else. paged is true
// for the screen copy, which goes to a PagedDest (screen/paging.h) that
// counts the rows and pauses; the file copy (paged false) of some reports
// opens with one empty line (EmptyLineUnlessPaged). A block that should not
// be split by a pause is announced with dest.KeepTogether(lines).
#pragma once

#include "platform/text_dest.h"
#include "reports/exercise.h"

void WriteModel(const Exercise& ex, TextDest& dest, bool paged);
void WriteAnovaTable(const Exercise& ex, TextDest& dest, bool paged);
void WriteEstEquations(const Exercise& ex, TextDest& dest, bool paged);
/// The effect sizes, exact p-values and sphericity of the fixed terms.
void WriteEffectSizes(const Exercise& ex, TextDest& dest, bool paged);
/// The follow-up tests: pairwise comparisons and simple effects.
void WriteFollowupTests(const Exercise& ex, TextDest& dest, bool paged);
/// The raw data listing (one empty line first when paged is false).
void WriteProblem(const Exercise& ex, TextDest& dest, bool paged);
/// Factor list, cell means, the model, the estimation equations and the
/// decomposition (each when its option word is on), the ANOVA table and the
/// effect sizes (when EFFECTS is on) and the follow-up tests (when FOLLOWUP is
/// on), an empty line after each but the last.
void WriteSolution(const Exercise& ex, TextDest& dest, bool paged);
