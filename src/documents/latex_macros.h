// The term macros of a design for LaTeX: the definitions of every macro the
// LaTeX reports of the current model use (\Y, \A, \SB, \hU, \hA, ...), in the
// notation of the kestra package (latex/kestra.sty), and the file of those
// definitions that stands beside a Teacher output file.
#pragma once

#include <string>
#include <vector>

#include "platform/text_dest.h"
#include "reports/exercise.h"

/// The mathematical symbol of a term name: a factor is its Greek letter (A
/// alpha, B beta, ... K lambda), the subjects pi, an interaction the letters
/// side by side in parentheses; letters in parentheses (the groups a subject
/// term is nested in) are left out: "AB" gives "(\alpha\beta)", "S(B)" gives
/// "\pi", "AS(B)" gives "(\alpha\pi)", "u" gives "\mu".
std::string TermSymbol(const std::string& name);

/// The symbol of the term's estimate: "\hat{\alpha}", "(\widehat{\alpha\beta})",
/// "\hat{\mu}" for the grand mean.
std::string EstimateSymbol(const std::string& name);

/// One definition per line for every macro of the current model: the score
/// \Y, the estimate of the grand mean \hU, and for every other term its macro
/// and the macro of its estimate.
std::vector<std::string> TermMacroLines(const Exercise& ex);

/// Writes TermMacroLines(), each line ended.
void WriteTermMacros(const Exercise& ex, TextDest& dest);

/// The name of the term-macro file beside an output file: its name with the
/// last extension replaced by "-terms.tex" ("lab3.tex" gives "lab3-terms.tex",
/// "dir/out" gives "dir/out-terms.tex").
std::string TermMacroFileName(const std::string& output_name);

/// Makes the term-macro file beside the output file hold the definitions of
/// the current model: creates it, or appends the definitions it does not
/// hold yet, so that it serves every design written to that output file. A
/// file of that name that Kestra did not write is left alone. Returns false
/// when the file was left alone or could not be written (the reason in
/// *error when given).
bool UpdateTermMacroFile(const Exercise& ex, const std::string& output_name,
                         std::string* error = nullptr);
