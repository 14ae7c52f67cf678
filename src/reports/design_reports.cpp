#include "reports/design_reports.h"

#include <algorithm>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "model/decomp_matrix.h"
#include "model/factor_names.h"
#include "model/model_state.h"
#include "reports/row_chunks.h"
#include "reports/value_writer.h"
#include "screen/paging.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/number_format.h"

void WriteFactorList(const Exercise& ex, TextDest& dest, bool /*paged*/) {
  dest.Write("Design:");
  dest.LineEnd();
  for (int k = 1; k <= ex.model.NumFactors; ++k) {
    dest.Write("  Factor ");
    dest.Write(FactorName(k));
    dest.Write(":" + PadLeft(std::to_string(ex.model.Levels[k]), 3) + " levels, ");
    dest.Write(k <= ex.model.NumWithin ? "Within-Ss." : "Between-Ss.");
    dest.LineEnd();
  }
  dest.Write("  " + PadLeft(std::to_string(ex.model.SubjectsPerGroup), 4) + " Subjects per group.");
  dest.LineEnd();
}

void WriteSigned(TextDest& dest, int16_t value, int width, int decimals, double divisor) {
  // The magnitude is taken in a wide type: -32768 has none in 16 bits.
  const int64_t wide = value;
  dest.Write(wide < 0 ? " -" : " +");
  WriteWideValue(dest, wide < 0 ? -wide : wide, width, decimals, divisor);
}

namespace {

// The column a continuation line starts at, and its blanks.
int32_t ContinuationColumn(const Exercise& ex) { return ex.model.TermWidth[0] + 5; }

int ContinuationBlanks(int32_t column) { return std::clamp(column, 0, 255); }

// An item of `width` columns at the column counter would pass LineWidth.
bool PassesLineWidth(const Exercise& ex, int32_t column, int width) {
  return static_cast<int64_t>(ex.run.LineWidth) < static_cast<int64_t>(column) + width;
}

// ContinueLine on a line being assembled: the part written so far goes to
// dest as the line it ends.
void ContinueLine(const Exercise& ex, TextDest& dest, LineText& line, int32_t& column, int width) {
  if (!PassesLineWidth(ex, column, width)) return;
  line.WriteLineTo(dest);
  column = ContinuationColumn(ex);
  line.AppendSpaces(ContinuationBlanks(column));
}

}  // namespace

void ContinueLine(const Exercise& ex, TextDest& dest, int32_t& column, int width) {
  if (!PassesLineWidth(ex, column, width)) return;
  dest.LineEnd();
  column = ContinuationColumn(ex);
  dest.Write(std::string(static_cast<size_t>(ContinuationBlanks(column)), ' '));
}

// The column counter follows the sum of the item widths, not the characters
// written: on the first line it runs ahead by four (the score and the grand
// mean are written two columns narrower than their widths), which is what
// places the breaks. Each line is assembled whole and written in one piece.
void WriteDecompositionPlain(const Exercise& ex, TextDest& dest, bool paged) {
  const int n = ex.model.NumObs;
  const int decimals = PrintDecimals(ex);
  const double divisor = ex.out.ValueDivisor;
  dest.Write("Decomposition Matrix:");
  dest.LineEnd();
  const int terms = ex.model.NumTerms;
  // The rows are formed from this model state, read only, on other threads
  // too.
  const ModelState& model = ex.model;
  const DecompositionRows rows(model);
  // The breaks fall before the same terms in every row: the counter starts
  // at the same column and a continuation line at the same indent.
  std::vector<int> widths(static_cast<size_t>(terms) + 1);
  std::vector<char> break_before(static_cast<size_t>(terms) + 1, 0);
  int32_t column = ex.model.TermWidth[0] + ex.model.TermWidth[1];
  size_t row_bytes = static_cast<size_t>(std::max(0, column)) + 4;
  for (int t = 2; t <= terms; ++t) {
    const int width = ex.model.TermWidth[t];
    widths[static_cast<size_t>(t)] = width;
    if (PassesLineWidth(ex, column, width)) {
      break_before[static_cast<size_t>(t)] = 1;
      column = ContinuationColumn(ex);
      row_bytes += static_cast<size_t>(ContinuationBlanks(column)) + 2;
    }
    column += width;
    row_bytes += static_cast<size_t>(std::max(width, 0)) + 2;
  }
  const int blanks = ContinuationBlanks(ContinuationColumn(ex));
  const size_t room = static_cast<size_t>(terms) * LineText::kPutRoom;
  // Rows from..to to out; only reads what is shared, so that several
  // chunks of rows can be formed at once.
  const auto form = [&](TextDest& out, int from, int to) {
    std::vector<int16_t> row(static_cast<size_t>(terms) + 1);
    ValueTexts texts(decimals, divisor);
    LineText line;
    for (int obs = from; obs <= to; ++obs) {
      rows.Row(obs, row.data());
      line.AppendValue(row[0], model.TermWidth[0] - 2, texts);
      line.Append(" =");
      line.AppendValue(row[1], model.TermWidth[1], texts);
      // The components are written in place with the line's end held here;
      // the room reserved takes every component left in the row.
      const int16_t* values = row.data();
      char* at = line.Reserve(room);
      for (int t = 2; t <= terms; ++t) {
        const int width = widths[static_cast<size_t>(t)];
        if (break_before[static_cast<size_t>(t)] != 0) {
          line.Commit(at);
          line.WriteLineTo(out);
          line.AppendSpaces(blanks);
          at = line.Reserve(room);
        }
        const int16_t value = values[t];
        char* end = LineText::PutSigned(at, value, width, texts);
        if (end == nullptr) {
          line.Commit(at);
          line.AppendSigned(value, width, texts);
          end = line.Reserve(room);
        }
        at = end;
      }
      line.Commit(at);
      line.WriteLineTo(out);
    }
  };
  WriteRowsInOrder(dest, paged, 1, n, row_bytes, form);
}

namespace {

void WriteDecompositionLatex(const Exercise& ex, TextDest& dest, bool paged) {
  const int n = ex.model.NumObs;
  const int decimals = PrintDecimals(ex);
  const double divisor = ex.out.ValueDivisor;
  dest.Write("Decomposition Matrix:");
  dest.LineEnd();
  const int terms = ex.model.NumTerms;
  // The rows are formed from this model state, read only, on other threads
  // too.
  const ModelState& model = ex.model;
  const DecompositionRows rows(model);
  size_t row_bytes = 16;
  for (int t = 0; t <= terms; ++t) row_bytes += static_cast<size_t>(ex.model.TermWidth[t]) + 4;
  const auto form = [&](TextDest& out, int from, int to) {
    std::vector<int16_t> row(static_cast<size_t>(terms) + 1);
    ValueTexts texts(decimals, divisor);
    LineText line;
    for (int obs = from; obs <= to; ++obs) {
      rows.Row(obs, row.data());
      line.AppendValue(row[0], model.TermWidth[0] - 2, texts);
      line.Append(" & = &");
      line.AppendValue(row[1], model.TermWidth[1], texts);
      for (int t = 2; t <= terms; ++t) {
        line.Append(" &");
        line.AppendSigned(row[static_cast<size_t>(t)], model.TermWidth[t], texts);
      }
      line.Append(" \\\\");
      line.WriteLineTo(out);
    }
  };
  WriteRowsInOrder(dest, paged, 1, n, row_bytes, form);
}

}  // namespace

void WriteDecomposition(const Exercise& ex, TextDest& dest, bool paged) {
  EmptyLineUnlessPaged(dest, paged);
  if (ex.out.OutputFormat == OutputFormats::LaTex) {
    WriteDecompositionLatex(ex, dest, paged);
  } else {
    WriteDecompositionPlain(ex, dest, paged);
  }
}

// The counter runs two ahead on the first line (the score is written three
// columns narrower than TermWidth[0], " = " and the first code add six).
void WriteEffectCodes(const Exercise& ex, TextDest& dest, bool /*paged*/) {
  const int n = ex.model.NumObs;
  const int decimals = PrintDecimals(ex);
  const double divisor = ex.out.ValueDivisor;
  // Each row of codes is formed as it is written.
  std::vector<int16_t> row(static_cast<size_t>(n) + 1);
  LineText line;
  for (int obs = 1; obs <= n; ++obs) {
    FormDecompRow(ex.model, obs, row.data());
    line.AppendValue(DataScore(ex.model, obs), ex.model.TermWidth[0] - 3, decimals, divisor);
    line.Append(" = ");
    line.AppendInteger(row[1], 3);
    int32_t column = ex.model.TermWidth[0] + 3;
    for (int j = 2; j <= n; ++j) {
      ContinueLine(ex, dest, line, column, 3);
      line.AppendSigned(row[static_cast<size_t>(j)], 3, 0, 1.0);
      column += 3;
    }
    line.WriteLineTo(dest);
  }
}
