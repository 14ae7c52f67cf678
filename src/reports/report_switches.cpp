/*
 * Chooses between the plain and LaTeX writers of a report by OutputFormat, and strings reports
 * together into the problem and the solution. The solution calls the same wrappers as a single
 * report does, so in the file copy their opening empty line comes on top of the separators written
 * here.
 */
#include "reports/report_switches.h"

#include "reports/anova_table.h"
#include "reports/cell_means.h"
#include "reports/design_reports.h"
#include "reports/effect_size_report.h"
#include "reports/est_equations.h"
#include "reports/followup_report.h"
#include "reports/model_equation.h"
#include "reports/raw_data.h"
#include "screen/paging.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"

namespace {

// Any format other than LaTex falls to the plain writer.
void WriteInFormat(const Exercise& ex, TextDest& dest, bool paged, ExerciseReport plain,
                   ExerciseReport latex) {
  EmptyLineUnlessPaged(dest, paged);
  (ex.out.OutputFormat == OutputFormats::LaTex ? latex : plain)(ex, dest, paged);
}

}  // namespace

void WriteModel(const Exercise& ex, TextDest& dest, bool paged) {
  WriteInFormat(ex, dest, paged, WriteModelPlain, WriteModelLatex);
}

void WriteAnovaTable(const Exercise& ex, TextDest& dest, bool paged) {
  WriteInFormat(ex, dest, paged, WriteAnovaPlain, WriteAnovaLatex);
}

void WriteEstEquations(const Exercise& ex, TextDest& dest, bool paged) {
  WriteInFormat(ex, dest, paged, WriteEstEquationsPlain, WriteEstEquationsLatex);
}

void WriteEffectSizes(const Exercise& ex, TextDest& dest, bool paged) {
  WriteInFormat(ex, dest, paged, WriteEffectSizesPlain, WriteEffectSizesLatex);
}

void WriteFollowupTests(const Exercise& ex, TextDest& dest, bool paged) {
  WriteInFormat(ex, dest, paged, WriteFollowupPlain, WriteFollowupLatex);
}

void WriteProblem(const Exercise& ex, TextDest& dest, bool paged) {
  // The listing has one form for both formats, so it bypasses WriteInFormat and asks for the
  // opening line itself.
  EmptyLineUnlessPaged(dest, paged);
  WriteRawData(ex, dest, paged);
}

void WriteSolution(const Exercise& ex, TextDest& dest, bool paged) {
  EmptyLineUnlessPaged(dest, paged);
  WriteFactorList(ex, dest, paged);
  dest.LineEnd();
  WriteCellMeans(ex, dest, paged);
  dest.LineEnd();
  // The separator belongs to the option: a section switched off leaves no gap behind.
  if (ex.run.ShowModel) {
    WriteModel(ex, dest, paged);
    dest.LineEnd();
  }
  if (ex.run.ShowEstEq) {
    WriteEstEquations(ex, dest, paged);
    dest.LineEnd();
  }
  if (ex.run.ShowDecomp) {
    WriteDecomposition(ex, dest, paged);
    dest.LineEnd();
  }
  WriteAnovaTable(ex, dest, paged);
  // From here the separator comes before the section, not after it, because either option may be
  // off: with both off the solution ends at the ANOVA table, without a trailing separator.
  if (ex.run.Effects) {
    dest.LineEnd();
    WriteEffectSizes(ex, dest, paged);
  }
  if (ex.run.Followup) {
    dest.LineEnd();
    WriteFollowupTests(ex, dest, paged);
  }
}
