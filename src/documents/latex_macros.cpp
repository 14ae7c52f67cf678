/*
 * Turns the terms of a model into LaTeX symbols and macro definition lines, and keeps a file of
 * those lines beside a report's output file. TermMacroLines is the one source of the definitions:
 * WriteTermMacros sends them to a destination, while UpdateTermMacroFile compares them with the
 * file and adds the ones it lacks. Two definitions count as the same when the text in their first
 * braces agrees. The file's first line is a marker that decides whether the file may be changed at
 * all.
 */
#include "documents/latex_macros.h"

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "reports/model_equation.h"

namespace {

// The Greek letter of factor letters A..K (a model has at most 11 factors)
// and of the subjects.
std::string LetterSymbol(char letter) {
  static const char* const kGreek[] = {"\\alpha",      "\\beta",  "\\gamma", "\\delta",
                                       "\\varepsilon", "\\zeta",  "\\eta",   "\\theta",
                                       "\\iota",       "\\kappa", "\\lambda"};
  if (letter == 'S') return "\\pi";
  if (letter == 'u') return "\\mu";
  // The bound 11 matches the size of kGreek, so the index stays in range: 'C' gives index 2,
  // \gamma. Other letters fall through and stand for themselves.
  if (letter >= 'A' && letter < 'A' + 11) return kGreek[letter - 'A'];
  return std::string(1, letter);
}

/// The letters of a term name that make its symbol: all but those in
/// parentheses.
std::string SymbolLetters(const std::string& name) { return name.substr(0, name.find('(')); }

// The commands need no separator, since the backslash of one ends the name before it: "AB" gives
// "\alpha\beta".
std::string GreekOf(const std::string& letters) {
  std::string text;
  for (char c : letters) text += LetterSymbol(c);
  return text;
}

/// The first line of every term-macro file; a file that begins otherwise
/// is not one of ours.
constexpr const char* kMarker = "% Term macros of Kestra's LaTeX reports";

std::string BaseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// The macro a definition line defines: the text in its first braces.
std::string DefinedName(const std::string& line) {
  const size_t open = line.find('{');
  const size_t close = line.find('}', open);
  // rfind from position 0 tests only the start of the line, so comment lines and the \ifdefined
  // guard yield an empty name. "\kestraterm{hA}{\hat{\alpha}}" yields "hA"; the nested braces come
  // after the first pair and play no part.
  if (line.rfind("\\kestra", 0) != 0 || open == std::string::npos || close == std::string::npos)
    return "";
  return line.substr(open + 1, close - open - 1);
}

}  // namespace

std::string TermSymbol(const std::string& name) {
  const std::string letters = SymbolLetters(name);
  if (letters.size() == 1) return LetterSymbol(letters[0]);
  return "(" + GreekOf(letters) + ")";
}

std::string EstimateSymbol(const std::string& name) {
  const std::string letters = SymbolLetters(name);
  if (letters.size() == 1) return "\\hat{" + LetterSymbol(letters[0]) + "}";
  return "(\\widehat{" + GreekOf(letters) + "})";
}

std::vector<std::string> TermMacroLines(const Exercise& ex) {
  std::vector<std::string> lines;
  lines.push_back("\\kestrascore{Y}{Y}");
  lines.push_back("\\kestraconstant{hU}{" + EstimateSymbol("u") + "}");
  // Starts at 2 because the grand mean, term 1, has its estimate added by hand above.
  for (int t = 2; t <= ex.model.NumTerms; ++t) {
    const std::string& name = ex.model.TermName[static_cast<size_t>(t)];
    // Drops the leading backslash, as the definitions take the bare name, which also lets "h" be
    // put before it for the estimate.
    const std::string macro = LatexName(name).substr(1);
    lines.push_back("\\kestraterm{" + macro + "}{" + TermSymbol(name) + "}");
    lines.push_back("\\kestraterm{h" + macro + "}{" + EstimateSymbol(name) + "}");
  }
  return lines;
}

void WriteTermMacros(const Exercise& ex, TextDest& dest) {
  for (const std::string& line : TermMacroLines(ex)) dest.WriteLn(line);
}

std::string TermMacroFileName(const std::string& output_name) {
  const size_t slash = output_name.find_last_of('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = output_name.find_last_of('.');
  // A dot in a folder name or at the start of the file name is no extension: "dir.v2/out" has its
  // dot at 3 and its name at 7, so it becomes "dir.v2/out-terms.tex".
  const bool has_extension = dot != std::string::npos && dot > start;
  return (has_extension ? output_name.substr(0, dot) : output_name) + "-terms.tex";
}

bool UpdateTermMacroFile(const Exercise& ex, const std::string& output_name, std::string* error) {
  const std::string name = TermMacroFileName(output_name);
  std::set<std::string> defined;
  bool exists = false;
  {
    std::ifstream in(name, std::ios::binary);
    if (in) {
      exists = true;
      std::string line;
      bool first = true;
      while (std::getline(in, line)) {
        // Binary mode keeps carriage returns; without this a file with CRLF line ends would fail
        // the marker test.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (first && line != kMarker) {
          if (error) *error = name + " was not written by Kestra";
          return false;
        }
        first = false;
        defined.insert(DefinedName(line));
      }
      // Appending to an empty file would leave it without the marker, and the next call would then
      // refuse it.
      if (first) exists = false;  // an empty file is started afresh
    }
  }
  std::vector<std::string> missing;
  for (const std::string& line : TermMacroLines(ex)) {
    // Compares names only, so a macro already in the file keeps its definition even if its symbol
    // differs.
    if (defined.count(DefinedName(line)) == 0) missing.push_back(line);
  }
  if (exists && missing.empty()) return true;

  TextFile file;
  if (!file.Open(name, exists ? TextFile::Mode::kAppend : TextFile::Mode::kRewrite)) {
    if (error) *error = file.Error();
    return false;
  }
  if (!exists) {
    const std::string report = BaseName(output_name);
    // A name that TeX would read otherwise than as it stands is not named
    // here; such a file is included with \kestrainput.
    const bool plain_name = report.find_first_of("\\{}%#~^") == std::string::npos;
    file.WriteLn(kMarker);
    if (plain_name) {
      file.WriteLn("% for " + report + ". In a document: \\usepackage{kestra} in the preamble,");
      file.WriteLn("% then \\input{" + report + "} or \\kestrainput{" + report +
                   "}; both read this file.");
    } else {
      file.WriteLn(
          "% In a document: \\usepackage{kestra}, then \\kestrainput with the output file.");
    }
    // \expandafter expands \fi first, closing the conditional before \endinput stops the reading
    // of the file.
    file.WriteLn(
        "\\ifdefined\\kestraterm\\else\\errmessage{The Kestra term macros need "
        "\\string\\usepackage{kestra}}\\expandafter\\endinput\\fi%");
    if (plain_name) file.WriteLn("\\kestrareportfile{" + report + "}");
  }
  for (const std::string& line : missing) file.WriteLn(line);
  if (!file.Close()) {
    if (error) *error = file.Error();
    return false;
  }
  return true;
}
