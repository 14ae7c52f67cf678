// Widths of what the LaTeX documents set in their tables, in TeX points,
// from the metrics of the Computer Modern fonts of an 11pt article (text at
// 10.95pt, the decomposition at \small, 10pt, its subscripts at 7pt), and the
// division of a wide table into parts that fit the text width. The documents
// decide from these how many columns each part of a table takes.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The text width of the documents (a4paper, margin=2.2cm).
constexpr double kLatexTextWidth = 472.31595;
/// \tabcolsep of an ordinary table and of the decomposition tables.
constexpr double kTableColumnSep = 6.0;
constexpr double kDecompositionColumnSep = 3.0;

/// Heads of the raw data tables at the normal size.
constexpr double kGroupHeadWidth = 30.52318;    ///< "Group"
constexpr double kSubjectHeadWidth = 36.19588;  ///< "Subject"
constexpr double kScoreHeadWidth = 25.58044;    ///< "Score"

/// Heads of the follow-up tests' tables of pairs at the normal size:
/// Contrast, Estimate, $SE$, df, $t$, $p$, $p_{\mathrm{Tukey}}$,
/// $p_{\mathrm{Holm}}$, $p_{\mathrm{Bonf}}$.
constexpr double kFollowupHeadWidths[9] = {41.76213, 42.79631, 16.05998, 9.42918, 3.95418,
                                           5.50922,  28.79427, 26.07062, 24.22752};
/// What a number set in mathematics at the normal size adds to TextWidth of
/// it: a leading minus sign (TextWidth's '-' is the hyphen), a leading '<'
/// (a relation, with its thick space; TextWidth counts the widest capital).
constexpr double kMathMinusExtra = 8.5167 - 3.65;
constexpr double kMathLessExtra = 8.5167 + 3.04167 - 8.6;

/// A cell of text at the normal size: digits, '.', '-', the factor letters
/// A..K and the thin space "\,"; any other character counts as the widest
/// capital.
double TextWidth(std::string_view text);

/// A number in mathematics at \small: digits, '.', a sign ('+' or '-', the
/// minus sign) and "=" or "=\cdots".
double SmallMathWidth(std::string_view text);

/// The head of a decomposition column at \small: the symbol of term `name`
/// (the score Y, the grand mean mu, a Greek letter, or Greek letters in
/// parentheses; the subject letter S is pi) with its subscript letters and
/// dots, as the term macros set them; an estimate's hat adds no width. Errs
/// on the wide side by about a point.
double TermHeadWidth(const std::string& name, const std::string& subscript);

/// A minus sign between two terms at \small, with its spaces.
double BinaryMinusWidth();

/// \arraycolsep of the estimation equations (eqnarray*).
constexpr double kArrayColumnSep = 5.0;

/// Splits columns 0..widths.size()-1 (their contents' widths) into parts of
/// consecutive columns, each part [first, last] as wide as
/// fixed + sum of its widths + gap * (columns - 1) at most `available`, where
/// fixed is first_fixed for the first part and later_fixed for the others
/// (the columns repeated before every part, with the gap after them). A part
/// has at most `most` columns, and at least one even when that one does not
/// fit. The parts are as few as fit and, where the widths allow, of equal
/// size (16 columns of which 9 fit become 8 and 8, not 9 and 7).
std::vector<std::pair<int, int>> ColumnParts(const std::vector<double>& widths, double first_fixed,
                                             double later_fixed, double gap, double available,
                                             int most);
