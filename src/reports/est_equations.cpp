/*
 * Builds the estimation equation of each model term and prints the set as text or LaTeX.
 * ComputeEstEquations holds the rule and returns plain data; the two writers only add names and
 * subscripts to it. Entry 0 of TermName and TermSubscript is the score, and the terms run from 1
 * to NumTerms in model order, on which both the subtraction and the LaTeX row ends rely.
 */
#include "reports/est_equations.h"

#include <algorithm>
#include <utility>

#include "model/model_state.h"
#include "reports/model_equation.h"

std::string MeanPattern(const Exercise& ex, int k) {
  // Starts with all dots and puts each letter at its distance from 'i', so the score's subscripts
  // must run on from i without a gap. With ijk, a term with ik fills places 0 and 2: "i.k".
  // Characters outside that range are passed over.
  std::string pattern(ex.model.TermSubscript[0].size(), '.');
  for (char c : ex.model.TermSubscript[static_cast<size_t>(k)]) {
    const int pos = c - 'i';
    if (pos >= 0 && static_cast<size_t>(pos) < pattern.size())
      pattern[static_cast<size_t>(pos)] = c;
  }
  return pattern;
}

bool IsSubscriptSubset(const std::string& a, const std::string& b) {
  return std::all_of(a.begin(), a.end(), [&b](char c) { return b.find(c) != std::string::npos; });
}

std::string HatName(const std::string& name) {
  // The other names lose their parentheses because a TeX command name of this kind can hold
  // letters only.
  if (name == "u") return "\\hU";
  return "\\h" + WithoutParentheses(name);
}

std::string BraceText(const std::string& text) {
  return text.empty() ? std::string() : "{" + text + "}";
}

std::vector<EstEquation> ComputeEstEquations(const Exercise& ex) {
  std::vector<EstEquation> equations;
  for (int k = 1; k <= ex.model.NumTerms; ++k) {
    EstEquation equation;
    equation.term = k;
    equation.mean_pattern = MeanPattern(ex, k);
    const std::string& sub_k = ex.model.TermSubscript[static_cast<size_t>(k)];
    // Only earlier terms are looked at, so a term must come after all those it contains. With the
    // subscripts "", i, j and ij for terms 1 to 4, term 4 subtracts 1, 2 and 3, but term 3
    // subtracts only 1.
    for (int j = 1; j < k; ++j) {
      if (IsSubscriptSubset(ex.model.TermSubscript[static_cast<size_t>(j)], sub_k))
        equation.subtracted.push_back(j);
    }
    equations.push_back(std::move(equation));
  }
  return equations;
}

namespace {

// The range stops at t, so the name "u" stays on the top line. A term name with a dot or a letter
// from i to t would lose it to the bottom line.
bool IsSubscriptLetter(char c) { return c == '.' || (c >= 'i' && c <= 't'); }

}  // namespace

// The equation of term k reads, in words: k at its subscripts equals the
// mean of the scores over the subscripts k lacks, minus every earlier term
// whose subscripts k carries. The names stand on the top line and the
// subscript letters and dots on the bottom line, each in its own columns.
void WriteEstEquationsPlain(const Exercise& ex, TextDest& dest, bool /*paged*/) {
  dest.Write("Estimation Equations:");
  dest.LineEnd();
  for (const EstEquation& equation : ComputeEstEquations(ex)) {
    const auto k = static_cast<size_t>(equation.term);
    std::string eq = ex.model.TermName[k] + ex.model.TermSubscript[k] + " = " +
                     ex.model.TermName[0] + equation.mean_pattern;
    for (const int j : equation.subtracted) {
      eq += " - " + ex.model.TermName[static_cast<size_t>(j)] +
            ex.model.TermSubscript[static_cast<size_t>(j)];
    }
    // Each character is blanked in one of the two copies, so both keep the full length and their
    // columns agree: "Bj = Y.j. - u" becomes "B  = Y    - u" over " j    .j.    ".
    std::string top = eq;
    std::string bottom = eq;
    for (size_t i = 0; i < eq.size(); ++i) {
      if (IsSubscriptLetter(eq[i])) {
        top[i] = ' ';
      } else {
        bottom[i] = ' ';
      }
    }
    dest.Write(" ");
    dest.LineEnd();
    const LinePieces pieces = SplitLinePair(ex, top, bottom);
    // Each piece takes two lines and a blank line separates the pieces: two pieces need 3 * 2 - 1
    // = 5 lines.
    dest.KeepTogether(3 * pieces.count - 1);
    for (int q = 0; q < pieces.count; ++q) {
      dest.Write(pieces.names[static_cast<size_t>(q)]);
      dest.LineEnd();
      dest.Write(pieces.subs[static_cast<size_t>(q)]);
      dest.LineEnd();
      if (q + 1 < pieces.count) {
        dest.Write(" ");
        dest.LineEnd();
      }
    }
  }
}

void WriteEstEquationsLatex(const Exercise& ex, TextDest& dest, bool /*paged*/) {
  dest.Write("Estimation Equations:");
  dest.LineEnd();
  dest.Write("\\begin{eqnarray*}");
  dest.LineEnd();
  for (const EstEquation& equation : ComputeEstEquations(ex)) {
    const auto k = static_cast<size_t>(equation.term);
    // The score takes LatexName, without a hat, since it is observed; the estimates take HatName.
    dest.Write(HatName(ex.model.TermName[k]) + BraceText(ex.model.TermSubscript[k]) + " &=& " +
               LatexName(ex.model.TermName[0]) + BraceText(equation.mean_pattern));
    for (const int j : equation.subtracted) {
      dest.Write(" - " + HatName(ex.model.TermName[static_cast<size_t>(j)]) +
                 BraceText(ex.model.TermSubscript[static_cast<size_t>(j)]));
    }
    // No row end after the last equation, as it would add an empty row to the eqnarray.
    if (equation.term < ex.model.NumTerms) dest.Write(" \\\\");
    dest.LineEnd();
  }
  dest.Write("\\end{eqnarray*}");
  dest.LineEnd();
}
