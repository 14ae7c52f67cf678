/*
 * Prints the follow-up tests as text or LaTeX from one flat list of rows, whose order carries the
 * structure. A run of pairwise rows forms one table; a simple-effect row is followed by the pairs
 * at the same level of the other factor. Both row writers walk the list in the same way, with
 * FamilyEnd finding where a run stops, and share the labels, titles and number texts. Plain names
 * are escaped only on their way into LaTeX.
 */
#include "reports/followup_report.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "model/factor_names.h"
#include "model/model_state.h"
#include "units/number_format.h"
#include "units/text_columns.h"

namespace {

constexpr int kDecimals = 3;    // estimates, standard errors, t and F
constexpr int kPDecimals = 4;   // every p
constexpr int kLabelWidth = 8;  // the contrast column at least
// The widest contrast column that keeps a row within 79 columns; a longer
// label stands on a line of its own above its numbers. Widths are columns
// (TextColumns), not bytes: a level named "kühl" takes four.
constexpr int kMostLabelWidth = 11;
constexpr const char* kNotApplicable = "-";

// With three pairs and p of 0.01, 0.02 and 0.04, Bonferroni triples each to 0.03, 0.06 and 0.12,
// while Holm multiplies by 3, 2 and 1 in rising order and never lets a value fall: 0.03, 0.04,
// 0.04.
const char* const kPlainHead[] = {
    "Pairs: t = estimate / SE on the df of the error; p two-sided; Tukey, Holm",
    "and Bonferroni adjust p over the pairs of one factor (at one level of",
    "another). Simple effects: F of a factor at one level of another; where the",
    "factor and the interaction have different error terms, their mean squares",
    "are pooled on Satterthwaite's df. Means are weighted equally, as in emmeans.",
};

const char* const kLatexHead[] = {
    "Pairs: $t = \\mathrm{estimate} / SE$ on the df of the error, $p$ two-sided;",
    "Tukey, Holm and Bonferroni adjust $p$ over the pairs of one factor (at one",
    "level of another). Simple effects: $F$ of a factor at one level of another;",
    "where the factor and the interaction have different error terms, their mean",
    "squares are pooled on Satterthwaite's df.",
};

template <size_t N>
void WriteLines(TextDest& dest, const char* const (&lines)[N]) {
  for (const char* line : lines) {
    dest.Write(line);
    dest.LineEnd();
  }
}

// A simple row belongs to no family, not even one with itself. Pairs of the same factor at
// different levels of the other factor stay apart, since p is adjusted within each level.
bool SameFamily(const FollowupRow& a, const FollowupRow& b) {
  const bool pair_a = a.family != FollowupFamily::kSimple;
  const bool pair_b = b.family != FollowupFamily::kSimple;
  return pair_a && pair_b && a.factor == b.factor && a.by_factor == b.by_factor &&
         a.by_level == b.by_level;
}

std::string Contrast(const Exercise& ex, const FollowupRow& r) {
  return LevelLabel(ex.names, r.factor, r.level1) + " - " +
         LevelLabel(ex.names, r.factor, r.level2);
}

// A df as an integer when it is one (a single error term), else with two
// decimals (Satterthwaite's).
std::string DfText(double df) {
  const double whole = std::round(df);
  // The tolerance absorbs rounding error only: 12.0000000001 prints as "12", but 12.003 as
  // "12.00", which still shows a pooled df. Its floor of 1.0 keeps it from shrinking for a df
  // below 1.
  if (std::fabs(df - whole) <= 1e-9 * std::max(1.0, df)) return FormatFixed(whole, 0);
  return FormatFixed(df, 2);
}

// The short form fits the narrow p columns. WriteLatexPairs recognizes it by its leading "<", so
// keep that character first.
std::string PText(double p) {
  return p < 0.0001 ? std::string("<.0001") : FormatFixed(p, kPDecimals);
}

const std::string& TermName(const ModelState& model, int t) {
  return model.TermName[static_cast<size_t>(t)];
}

// The error a family is tested against, and why it has no test.
std::string ErrorText(const ModelState& model, const FollowupRow& r) {
  // Term 0 is the score and cannot be an error term, so 0 here means that there is no second one.
  if (r.error_term2) {
    return "error pooled from " + TermName(model, r.error_term) + " and " +
           TermName(model, r.error_term2);
  }
  return "error " + TermName(model, r.error_term);
}

std::string NoTestText(FollowupNoTest why) {
  switch (why) {
    case FollowupNoTest::kNoDf:
      return "no test: the error term has no df";
    case FollowupNoTest::kNoVariation:
      return "no test: the error has no variation";
    case FollowupNoTest::kNone:
      break;
  }
  return "";
}

std::string SimpleText(const Exercise& ex, const FollowupRow& r) {
  std::string text = "At " + LevelLabel(ex.names, r.by_factor, r.by_level) + ": ";
  // Without a test the statistic, df and p are not printed; the reason takes their place.
  if (r.no_test != FollowupNoTest::kNone) return text + NoTestText(r.no_test);
  return text + "F(" + std::to_string(r.df1) + ", " + DfText(r.df2) +
         ") = " + FormatFixed(r.statistic, kDecimals) + ", p " +
         (r.p < 0.0001 ? "< 0.0001" : "= " + FormatFixed(r.p, kPDecimals));
}

// ---- plain ----

std::string PlainNumbers(const FollowupRow& r) {
  std::string row = PadLeft(FormatFixed(r.estimate, kDecimals), 10);
  // The estimate needs no error term, so it is shown even when there is no test; the reason
  // replaces the other seven numbers.
  if (r.no_test != FollowupNoTest::kNone) return row + "   " + NoTestText(r.no_test);
  row += PadLeft(FormatFixed(r.se, kDecimals), 9) + PadLeft(DfText(r.df2), 8) +
         PadLeft(FormatFixed(r.statistic, kDecimals), 9) + PadLeft(PText(r.p), 8) +
         PadLeft(r.p_tukey ? PText(*r.p_tukey) : kNotApplicable, 9) + PadLeft(PText(r.p_holm), 9) +
         PadLeft(PText(r.p_bonferroni), 9);
  return row;
}

// The pairs rows[first, last) of one family under their column head.
void WritePlainPairs(const Exercise& ex, TextDest& dest, const std::vector<FollowupRow>& rows,
                     size_t first, size_t last) {
  int width = kLabelWidth;
  // The widest label decides for the whole family, so that its numbers stay in line. Labels of 7
  // and 10 columns give width 10; labels of 7 and 14 put both on lines of their own, and the
  // numbers start after 8 blanks.
  for (size_t i = first; i < last; ++i) width = std::max(width, TextColumns(Contrast(ex, rows[i])));
  const bool own_line = width > kMostLabelWidth;
  if (own_line) width = kLabelWidth;
  dest.Write(PadRight("Contrast", width) + PadLeft("Estimate", 10) + PadLeft("SE", 9) +
             PadLeft("df", 8) + PadLeft("t", 9) + PadLeft("p", 8) + PadLeft("p Tukey", 9) +
             PadLeft("p Holm", 9) + PadLeft("p Bonf.", 9));
  dest.LineEnd();
  for (size_t i = first; i < last; ++i) {
    const std::string label = Contrast(ex, rows[i]);
    if (own_line) {
      dest.Write(label);
      dest.LineEnd();
      dest.Write(std::string(static_cast<size_t>(width), ' ') + PlainNumbers(rows[i]));
    } else {
      // Pads by columns, not bytes, to match the width measured with TextColumns; byte padding
      // would shift the numbers after a label such as one with "ü".
      dest.Write(PadRightColumns(label, width) + PlainNumbers(rows[i]));
    }
    dest.LineEnd();
  }
}

// The end of the family that starts at rows[first].
size_t FamilyEnd(const std::vector<FollowupRow>& rows, size_t first) {
  // Starts after first without testing it, so the result is always past first and the loops of the
  // callers move on, whatever kind of row stands there.
  size_t last = first + 1;
  while (last < rows.size() && SameFamily(rows[first], rows[last])) ++last;
  return last;
}

// ---- LaTeX ----

// A name in LaTeX text: its specials as commands, the characters that the
// OT1 font sets as others (<, >, ", |) by their text commands, a star or a
// bracket braced (after a row's \\\\ they would read as its star or its
// optional argument), a hyphen before another kept from the dash ligature.
std::string Escape(const std::string& text) {
  static const std::pair<char, const char*> kEscapes[] = {
      {'\\', "\\textbackslash{}"},
      {'{', "\\{"},
      {'}', "\\}"},
      {'%', "\\%"},
      {'$', "\\$"},
      {'#', "\\#"},
      {'&', "\\&"},
      {'_', "\\_"},
      {'^', "\\^{}"},
      {'~', "\\~{}"},
      {'<', "\\textless{}"},
      {'>', "\\textgreater{}"},
      {'"', "\\textquotedbl{}"},
      {'|', "\\textbar{}"},
      {'*', "{*}"},
      {'[', "{[}"},
      {']', "{]}"},
  };
  std::string out;
  // One pass over the input, so the backslashes and braces put in are not escaped again; for the
  // same reason text must pass through here only once. "a--b_1" becomes "a-{}-b\_1". Bytes of
  // non-ASCII letters match no entry and are copied.
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto* escape = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                      [c](const auto& e) { return e.first == c; });
    if (escape != std::end(kEscapes)) {
      out += escape->second;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      out += "-{}";
    } else {
      out += c;
    }
  }
  return out;
}

// The number cells of a row as set, but for the dollars of mathematics
// (FollowupContrastColumn's `cells`).
std::vector<std::string> LatexNumberCells(const FollowupRow& r) {
  std::vector<std::string> cells = {FormatFixed(r.estimate, kDecimals)};
  // A row without a test has one cell, otherwise eight; WriteLatexPairs tells the two apart by
  // this size and reads the cells by position.
  if (r.no_test != FollowupNoTest::kNone) return cells;
  cells.insert(
      cells.end(),
      {FormatFixed(r.se, kDecimals), DfText(r.df2), FormatFixed(r.statistic, kDecimals), PText(r.p),
       r.p_tukey ? PText(*r.p_tukey) : std::string("--"), PText(r.p_holm), PText(r.p_bonferroni)});
  return cells;
}

// A cell in mathematics: the estimate, t, and a p below the smallest shown.
std::string MathCell(const std::string& cell) { return "$" + cell + "$"; }

// The caption must already be LaTeX, with its names escaped, because it is written as it is. The
// labels are still plain and are escaped row by row.
void WriteLatexPairs(const Exercise& ex, TextDest& dest, const std::vector<FollowupRow>& rows,
                     size_t first, size_t last, const std::string& caption,
                     const FollowupContrastColumn& contrast_column) {
  std::vector<std::string> labels;
  std::vector<std::vector<std::string>> cells;
  for (size_t i = first; i < last; ++i) {
    labels.push_back(Contrast(ex, rows[i]));
    cells.push_back(LatexNumberCells(rows[i]));
  }
  dest.Write("\\par\\noindent " + caption);
  dest.LineEnd();
  dest.LineEnd();
  // The caller's function sees the labels and cells of the whole family before the table opens,
  // and gets the labels unescaped. Whatever it returns must describe one column, as eight more
  // follow.
  const std::string column = contrast_column ? contrast_column(labels, cells) : "l";
  dest.Write("\\noindent\\begin{tabular}{" + column + "rrrrrrrr}");
  dest.LineEnd();
  dest.Write(
      "Contrast & Estimate & $SE$ & df & $t$ & $p$ & $p_{\\mathrm{Tukey}}$ & "
      "$p_{\\mathrm{Holm}}$ & $p_{\\mathrm{Bonf}}$ \\\\");
  dest.LineEnd();
  dest.Write("\\hline");
  dest.LineEnd();
  for (size_t i = 0; i < labels.size(); ++i) {
    const std::vector<std::string>& c = cells[i];
    // Mathematics mode sets the hyphen of a negative estimate as a minus sign; t, in cell 3, gets
    // the same treatment below.
    std::string row = Escape(labels[i]) + " & " + MathCell(c[0]) + " & ";
    if (c.size() == 1) {
      // Label and estimate take two of the nine columns and the reason spans the other seven. The
      // labels count from 0 within the family, hence first + i for the row.
      row += "\\multicolumn{7}{l}{" + NoTestText(rows[first + i].no_test) + "}";
    } else {
      row += c[1] + " & " + c[2] + " & " + MathCell(c[3]);
      // The p values start at cell 4. Only those below the limit need mathematics, for their "<";
      // numbers and the "--" of an absent Tukey p stay in text.
      for (size_t k = 4; k < c.size(); ++k) row += " & " + (c[k][0] == '<' ? MathCell(c[k]) : c[k]);
    }
    dest.Write(row + " \\\\");
    dest.LineEnd();
  }
  dest.Write("\\end{tabular}");
  dest.LineEnd();
  dest.LineEnd();
}

std::string LatexSimpleText(const Exercise& ex, const FollowupRow& r) {
  // Only the level label is escaped; the dollars around F and p must stay active. The result is
  // finished LaTeX and must not go through Escape again.
  std::string text = "At " + Escape(LevelLabel(ex.names, r.by_factor, r.by_level)) + ": ";
  if (r.no_test != FollowupNoTest::kNone) return text + NoTestText(r.no_test) + ".";
  return text + "$F(" + std::to_string(r.df1) + ", " + DfText(r.df2) +
         ") = " + FormatFixed(r.statistic, kDecimals) + "$, $p " +
         (r.p < 0.0001 ? "< 0.0001" : "= " + FormatFixed(r.p, kPDecimals)) + "$.";
}

// A family's title: the factor, the level it is at, its error.
std::string PairsTitle(const Exercise& ex, const FollowupRow& r) {
  // Plain text for both formats; the LaTeX writer escapes the complete title.
  return "Pairwise comparisons of " + FactorName(ex.names, r.factor) + " (" +
         ErrorText(ex.model, r) + ")";
}

std::string SimpleTitle(const Exercise& ex, const FollowupRow& r) {
  return "Simple effects of " + FactorName(ex.names, r.factor) + " at each level of " +
         FactorName(ex.names, r.by_factor) + " (" + ErrorText(ex.model, r) + ")";
}

}  // namespace

void WriteFollowupPlainRows(const Exercise& ex, TextDest& dest,
                            const std::vector<FollowupRow>& rows) {
  dest.Write("FOLLOW-UP TESTS:");
  dest.LineEnd();
  WriteLines(dest, kPlainHead);
  // The loop has no step of its own: each branch sets i to the end of the rows it has printed.
  for (size_t i = 0; i < rows.size();) {
    const FollowupRow& r = rows[i];
    if (r.family == FollowupFamily::kPairwise) {
      const size_t last = FamilyEnd(rows, i);
      dest.LineEnd();
      // Title, column head and first line of the table stay on one page.
      dest.KeepTogether(3);
      dest.Write(PairsTitle(ex, r));
      dest.LineEnd();
      WritePlainPairs(ex, dest, rows, i, last);
      i = last;
      continue;
    }
    // A simple row opens its family of pairs; the first level of the by
    // factor opens the block of the orientation.
    if (r.by_level == 1) {
      dest.LineEnd();
      // One more than below, for the title: title, simple effect, column head and first line of
      // the table.
      dest.KeepTogether(4);
      dest.Write(SimpleTitle(ex, r));
      dest.LineEnd();
    }
    dest.KeepTogether(3);
    dest.Write(SimpleText(ex, r));
    dest.LineEnd();
    // The row after a simple one is taken as the first of its pairs without a test, so the list
    // must put the pairs directly after it. A simple row at the very end gives last = i + 1, and
    // no table follows.
    const size_t last = i + 1 < rows.size() ? FamilyEnd(rows, i + 1) : i + 1;
    if (i + 1 < last) WritePlainPairs(ex, dest, rows, i + 1, last);
    i = last;
  }
}

void WriteFollowupLatexRows(const Exercise& ex, TextDest& dest,
                            const std::vector<FollowupRow>& rows,
                            const FollowupContrastColumn& contrast_column) {
  // Unlike the plain writer, this one leaves out the title "FOLLOW-UP TESTS:"; its caller supplies
  // any heading.
  WriteLines(dest, kLatexHead);
  dest.LineEnd();
  for (size_t i = 0; i < rows.size();) {
    const FollowupRow& r = rows[i];
    if (r.family == FollowupFamily::kPairwise) {
      const size_t last = FamilyEnd(rows, i);
      WriteLatexPairs(ex, dest, rows, i, last, "\\textbf{" + Escape(PairsTitle(ex, r)) + "}",
                      contrast_column);
      i = last;
      continue;
    }
    std::string caption = LatexSimpleText(ex, r);
    // Only the title is escaped here, as the caption already is. The line break puts the result of
    // the first level under the bold title.
    if (r.by_level == 1) caption = "\\textbf{" + Escape(SimpleTitle(ex, r)) + "}\\\\ " + caption;
    const size_t last = i + 1 < rows.size() ? FamilyEnd(rows, i + 1) : i + 1;
    if (i + 1 < last) {
      WriteLatexPairs(ex, dest, rows, i + 1, last, caption, contrast_column);
    } else {
      // Without pairs there is no table to carry the caption, so it becomes a paragraph of its
      // own, closed by the empty line.
      dest.Write("\\par\\noindent " + caption);
      dest.LineEnd();
      dest.LineEnd();
    }
    i = last;
  }
}

void WriteFollowupPlain(const Exercise& ex, TextDest& dest, bool /*paged*/) {
  WriteFollowupPlainRows(ex, dest, ex.Followup());
}

void WriteFollowupLatex(const Exercise& ex, TextDest& dest, bool /*paged*/) {
  dest.Write("FOLLOW-UP TESTS:");
  dest.LineEnd();
  WriteFollowupLatexRows(ex, dest, ex.Followup());
}
