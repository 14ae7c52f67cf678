#include "reports/anova_table.h"

#include <string>
#include <vector>

#include "data/f_tests.h"
#include "model/model_state.h"
#include "reports/value_writer.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/number_format.h"

namespace {

struct AnovaRow {
  int t;  ///< term, 0 for the total
  int df;
  double ss;
  bool has_ms;  ///< a mean square is defined (df > 0)
  double ms;
};

// The rows in print order: terms 1..T, then the total; with the CORRECTED
// option the grand mean's row is left out and the total is corrected for it.
std::vector<AnovaRow> AnovaRows() {
  std::vector<AnovaRow> rows;
  for (int t = 1; t <= Model.NumTerms; ++t) {
    if (t == 1 && Run.Corrected) continue;
    const int df = Model.TermDf[t];
    const double ss = Model.TermSS[t];
    rows.push_back({t, df, ss, df > 0, df > 0 ? ss / df : 0.0});
  }
  int df = Model.TermDf[0];
  double ss = Model.TermSS[0];
  if (Run.Corrected) {
    df -= 1;
    ss -= Model.TermSS[1];
  }
  rows.push_back({0, df, ss, false, 0.0});
  return rows;
}

// Sums of squares and mean squares carry 2P + 1 decimals.
int SSDecimals() { return 2 * PrintDecimals() + 1; }

std::string SourceCell(const std::string& name) {
  std::string cell = name;
  if (cell.size() < 12) cell.append(12 - cell.size(), ' ');
  return cell;
}

std::string Number(double value, int width) {
  return PadLeft(FormatFixed(value / Out.SSDivisor, SSDecimals()), width);
}

// A number of the plain table that fills its field (a df of four digits
// before a sum of squares of 100000000.0) would run into the cell before it
// and read as one number; one blank keeps the cells apart.
std::string Apart(std::string cell) {
  if (!cell.empty() && cell.front() != ' ') cell.insert(cell.begin(), ' ');
  return cell;
}

}  // namespace

void WriteAnovaPlain(TextDest& dest, bool /*paged*/) {
  const int decimals = SSDecimals();
  const int w = (decimals > 8) ? decimals + 3 : 11;
  dest.Write("ANOVA Table:");
  dest.LineEnd();
  dest.Write("Source        df       SS         MS        F     ET");
  dest.LineEnd();
  for (const AnovaRow& row : AnovaRows()) {
    const std::string& name =
        (row.t == 0) ? std::string("TOTAL") : Model.TermName[static_cast<size_t>(row.t)];
    dest.Write(SourceCell(name));
    dest.Write(PadLeft(std::to_string(row.df), 4));
    dest.Write(Apart(Number(row.ss, w)));
    if (row.t > 0) {
      // A term without df has no mean square: its cell stays blank.
      dest.Write(row.has_ms ? Apart(Number(row.ms, w)) : std::string(static_cast<size_t>(w), ' '));
      WriteFTest(dest, row.t);
    }
    dest.LineEnd();
  }
}

void WriteAnovaLatex(TextDest& dest, bool /*paged*/) { WriteAnovaLatexTable(dest, 3); }

void WriteAnovaLatexTable(TextDest& dest, int f_decimals) {
  dest.Write("ANOVA TABLE:");
  dest.LineEnd();
  dest.Write("\\startanovatable");
  dest.LineEnd();
  for (const AnovaRow& row : AnovaRows()) {
    std::string name;
    if (row.t == 0) {
      dest.Write("\\hline");
      dest.LineEnd();
      name = "Total";
    } else {
      name = Model.TermName[static_cast<size_t>(row.t)];
      if (name == "u") name = "$\\mu$";
    }
    dest.Write(SourceCell(name) + " &");
    dest.Write(PadLeft(std::to_string(row.df), 4) + " &");
    dest.Write(Number(row.ss, 11) + " &");
    if (row.t == 0) {
      dest.Write(" & &  \\\\");
    } else {
      dest.Write((row.has_ms ? Number(row.ms, 11) : std::string(11, ' ')) + " &");
      if (row.t > Model.NumFixedTerms) {
        dest.Write(" & \\\\");
      } else {
        const FTestResult f = ComputeFTest(row.t);
        dest.Write(PadLeft(FormatFixed(f.F, f_decimals), 10));
        dest.Write(SignificanceMark(f.p));
        dest.Write("  &  ");
        dest.Write(Model.TermName[static_cast<size_t>(ErrorTerm(row.t))]);
        dest.Write(" \\\\");
      }
    }
    dest.LineEnd();
  }
  dest.Write("\\stopanovatable");
  dest.LineEnd();
}
