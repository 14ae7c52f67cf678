// The estimation equations: for every term, its estimate is the mean of the
// scores over the subscripts it does not carry (shown as dots) minus the
// estimates of every earlier term whose subscript letters all belong to it.
// Plain text (names over subscripts, split like the model) or LaTeX (an
// eqnarray* environment).
#pragma once

#include <string>
#include <vector>

#include "platform/text_dest.h"
#include "reports/exercise.h"

/// The score's subscript with each letter that term k does not carry
/// replaced by ".": for subscript ijk, term B (j) gives ".j.".
std::string MeanPattern(const Exercise& ex, int k);
/// True when every letter of a occurs in b (an empty a always is).
bool IsSubscriptSubset(const std::string& a, const std::string& b);
/// "\h" and the name without parentheses, the grand mean u as U: \hU, \hSB.
std::string HatName(const std::string& name);
/// "{text}", or nothing for an empty text.
std::string BraceText(const std::string& text);

/// The estimation equation of one term as data: the term, the pattern of
/// the mean its estimate starts from, and the earlier terms it subtracts.
struct EstEquation {
  int term = 0;
  std::string mean_pattern;     ///< MeanPattern(term)
  std::vector<int> subtracted;  ///< every earlier term whose subscript letters term carries
};

/// The equations of terms 1..NumTerms of the exercise's model, in
/// order; the plain and LaTeX reports and the LaTeX key render them.
std::vector<EstEquation> ComputeEstEquations(const Exercise& ex);

void WriteEstEquationsPlain(const Exercise& ex, TextDest& dest, bool paged);
void WriteEstEquationsLatex(const Exercise& ex, TextDest& dest, bool paged);
