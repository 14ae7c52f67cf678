/*
 * Renders ANOVA rows as an aligned text table or as LaTeX table lines. The entry points that take
 * only an exercise fetch its rows with the run's Corrected setting and pass them to the matching
 * row writer, which can also be called directly with rows. Both writers share the cell helpers, so
 * names and sums of squares are formatted alike, and both treat term 0 as the total.
 */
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

// Sums of squares and mean squares carry 2P + 1 decimals.
int SSDecimals(const Exercise& ex) { return 2 * PrintDecimals(ex) + 1; }

// Pads to 12 columns but does not cut: a name of 3 letters gets 9 blanks, one of 14 pushes the
// rest of its row right by 2.
std::string SourceCell(const std::string& name) {
  std::string cell = name;
  if (cell.size() < 12) cell.append(12 - cell.size(), ' ');
  return cell;
}

std::string Number(const Exercise& ex, double value, int width) {
  return PadLeft(FormatFixed(value / ex.out.SSDivisor, SSDecimals(ex)), width);
}

// A number of the plain table that fills its field (a df of four digits
// before a sum of squares of 100000000.0) would run into the cell before it
// and read as one number; one blank keeps the cells apart.
std::string Apart(std::string cell) {
  if (!cell.empty() && cell.front() != ' ') cell.insert(cell.begin(), ' ');
  return cell;
}

}  // namespace

void WriteAnovaPlain(const Exercise& ex, TextDest& dest, bool /*paged*/) {
  WriteAnovaPlainRows(ex, dest, ex.Anova(ex.run.Corrected));
}

void WriteAnovaLatex(const Exercise& ex, TextDest& dest, bool /*paged*/) {
  WriteAnovaLatexTable(ex, dest, 3);
}

void WriteAnovaLatexTable(const Exercise& ex, TextDest& dest, int f_decimals) {
  dest.Write("ANOVA TABLE:");
  dest.LineEnd();
  WriteAnovaLatexRows(ex, dest, ex.Anova(ex.run.Corrected), f_decimals);
}

void WriteAnovaPlainRows(const Exercise& ex, TextDest& dest, const std::vector<AnovaRow>& rows) {
  const int decimals = SSDecimals(ex);
  // P = 4 gives 9 decimals and a width of 12, which leaves 3 columns for the point and what stands
  // before it; up to P = 3 (7 decimals) the width stays 11.
  const int w = (decimals > 8) ? decimals + 3 : 11;
  dest.Write("ANOVA Table:");
  dest.LineEnd();
  dest.Write("Source        df       SS         MS        F     ET");
  dest.LineEnd();
  for (const AnovaRow& row : rows) {
    const std::string& name =
        (row.term == 0) ? std::string("TOTAL") : ex.model.TermName[static_cast<size_t>(row.term)];
    dest.Write(SourceCell(name));
    dest.Write(PadLeft(std::to_string(row.df), 4));
    dest.Write(Apart(Number(ex, row.ss, w)));
    // The total row ends after its sum of squares.
    if (row.term > 0) {
      // A term without df has no mean square: its cell stays blank.
      dest.Write(row.has_ms ? Apart(Number(ex, row.ms, w))
                            : std::string(static_cast<size_t>(w), ' '));
      if (row.tested) WriteFTestOf(dest, ex.model, {row.f, row.p}, row.error_term);
    }
    dest.LineEnd();
  }
}

void WriteAnovaLatexRows(const Exercise& ex, TextDest& dest, const std::vector<AnovaRow>& rows,
                         int f_decimals) {
  dest.Write("\\startanovatable");
  dest.LineEnd();
  for (const AnovaRow& row : rows) {
    std::string name;
    if (row.term == 0) {
      dest.Write("\\hline");
      dest.LineEnd();
      name = "Total";
    } else {
      name = ex.model.TermName[static_cast<size_t>(row.term)];
      if (name == "u") name = "$\\mu$";
    }
    dest.Write(SourceCell(name) + " &");
    dest.Write(PadLeft(std::to_string(row.df), 4) + " &");
    dest.Write(Number(ex, row.ss, 11) + " &");
    // Each row needs six cells, hence five ampersands: three are written by now and each branch
    // adds two, leaving cells empty where the total or an untested term has no value.
    if (row.term == 0) {
      dest.Write(" & &  \\\\");
    } else {
      dest.Write((row.has_ms ? Number(ex, row.ms, 11) : std::string(11, ' ')) + " &");
      if (!row.tested) {
        dest.Write(" & \\\\");
      } else {
        // The significance mark follows F without an ampersand, so both share one cell.
        dest.Write(PadLeft(FormatFixed(row.f, f_decimals), 10));
        dest.Write(SignificanceMark(row.p));
        dest.Write("  &  ");
        dest.Write(ex.model.TermName[static_cast<size_t>(row.error_term)]);
        dest.Write(" \\\\");
      }
    }
    dest.LineEnd();
  }
  dest.Write("\\stopanovatable");
  dest.LineEnd();
}
