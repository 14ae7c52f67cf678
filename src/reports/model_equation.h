// The model equation: the score equals the grand mean plus every other term
// of the model. The plain form sets the term names on one line and their
// subscripts on the line below and breaks that pair into pieces of at most
// LineWidth columns; the LaTeX form is one line of inline mathematics with
// one macro per term. The line-pair splitter also serves the estimation
// equations.
#pragma once

#include <string>
#include <vector>

#include "platform/text_dest.h"
#include "reports/exercise.h"

/// n spaces, n clamped to 0..255.
std::string Spaces(int n);

/// A names line and a subscripts line broken into pieces.
struct LinePieces {
  int count = 0;
  std::vector<std::string> names;
  std::vector<std::string> subs;
};

/// Breaks the pair (a names line a and the subscripts line b below it) into
/// pieces of at most LineWidth columns. A piece ends at the last column at
/// or before LineWidth where both lines hold a blank (so never inside a name
/// or a subscript); a line with no such column is broken at LineWidth. Every
/// piece after the first starts with TermWidth[0] + 5 blanks. A shorter line
/// is padded with blanks to the length of the other. Always ends: every piece
/// takes at least one character beyond its indent.
LinePieces SplitLinePair(const Exercise& ex, std::string a, std::string b);

/// "\" and the name without its parentheses: S(AB) gives \SAB.
std::string LatexName(const std::string& name);
/// The term name without its parentheses: "S(B)" is "SB".
std::string WithoutParentheses(const std::string& name);

/// The plain model: "Model:" and the pieces of the names/subscripts pair,
/// separated by empty lines.
void WriteModelPlain(const Exercise& ex, TextDest& dest, bool paged);
/// The model equation as one line of inline LaTeX mathematics, "$ ... $".
std::string ModelEquationLatex(const Exercise& ex);
/// The LaTeX model: "Model:" and the equation on one line.
void WriteModelLatex(const Exercise& ex, TextDest& dest, bool paged);
