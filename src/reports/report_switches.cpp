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

void WriteInFormat(TextDest& dest, bool paged, Report plain, Report latex) {
  EmptyLineUnlessPaged(dest, paged);
  (Out.OutputFormat == OutputFormats::LaTex ? latex : plain)(dest, paged);
}

}  // namespace

void WriteModel(TextDest& dest, bool paged) {
  WriteInFormat(dest, paged, WriteModelPlain, WriteModelLatex);
}

void WriteAnovaTable(TextDest& dest, bool paged) {
  WriteInFormat(dest, paged, WriteAnovaPlain, WriteAnovaLatex);
}

void WriteEstEquations(TextDest& dest, bool paged) {
  WriteInFormat(dest, paged, WriteEstEquationsPlain, WriteEstEquationsLatex);
}

void WriteEffectSizes(TextDest& dest, bool paged) {
  WriteInFormat(dest, paged, WriteEffectSizesPlain, WriteEffectSizesLatex);
}

void WriteFollowupTests(TextDest& dest, bool paged) {
  WriteInFormat(dest, paged, WriteFollowupPlain, WriteFollowupLatex);
}

void WriteProblem(TextDest& dest, bool paged) {
  EmptyLineUnlessPaged(dest, paged);
  WriteRawData(dest, paged);
}

void WriteSolution(TextDest& dest, bool paged) {
  EmptyLineUnlessPaged(dest, paged);
  WriteFactorList(dest, paged);
  dest.LineEnd();
  WriteCellMeans(dest, paged);
  dest.LineEnd();
  if (Run.ShowModel) {
    WriteModel(dest, paged);
    dest.LineEnd();
  }
  if (Run.ShowEstEq) {
    WriteEstEquations(dest, paged);
    dest.LineEnd();
  }
  if (Run.ShowDecomp) {
    WriteDecomposition(dest, paged);
    dest.LineEnd();
  }
  WriteAnovaTable(dest, paged);
  if (Run.Effects) {
    dest.LineEnd();
    WriteEffectSizes(dest, paged);
  }
  if (Run.Followup) {
    dest.LineEnd();
    WriteFollowupTests(dest, paged);
  }
}
