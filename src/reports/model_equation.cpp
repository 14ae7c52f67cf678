#include "reports/model_equation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/model_state.h"
#include "reports/model_term_rows.h"
#include "settings/run_settings.h"

std::string Spaces(int n) { return std::string(static_cast<size_t>(std::clamp(n, 0, 255)), ' '); }

LinePieces SplitLinePair(const Exercise& ex, std::string a, std::string b) {
  const size_t line_width = static_cast<size_t>(std::max<int>(ex.run.LineWidth, 1));
  const int first_width = ex.model.TermWidth.Empty() ? 0 : ex.model.TermWidth[0];
  const size_t indent_width = static_cast<size_t>(std::clamp(first_width + 5, 0, 255));
  if (a.size() < b.size()) a.append(b.size() - a.size(), ' ');
  if (b.size() < a.size()) b.append(a.size() - b.size(), ' ');

  // The remainder is `indent` blanks followed by a[start..] (and b[start..]);
  // it is walked by an offset so that long equations split in linear time.
  LinePieces pieces;
  size_t start = 0;
  size_t indent = 0;
  for (;;) {
    const size_t rest = a.size() - start;
    size_t take = rest;  // characters of a taken into this piece
    if (indent + rest > line_width) {
      // The break column must lie past the indent, so that each piece takes
      // some of the text and the loop ends whatever the widths are.
      take = 0;
      for (size_t p = line_width; p > indent; --p) {
        const size_t i = start + p - indent - 1;
        if (a[i] == ' ' && b[i] == ' ') {
          take = p - indent;
          break;
        }
      }
      if (take == 0) take = (line_width > indent) ? line_width - indent : 1;
    }
    pieces.names.push_back(std::string(indent, ' ') + a.substr(start, take));
    pieces.subs.push_back(std::string(indent, ' ') + b.substr(start, take));
    ++pieces.count;
    start += take;
    if (start >= b.size()) break;
    indent = indent_width;
  }
  return pieces;
}

std::string WithoutParentheses(const std::string& name) {
  std::string text;
  for (char ch : name) {
    if (ch != '(' && ch != ')') text += ch;
  }
  return text;
}

std::string LatexName(const std::string& name) { return "\\" + WithoutParentheses(name); }

void WriteModelPlain(const Exercise& ex, TextDest& dest, bool /*paged*/) {
  const std::vector<ModelTermRow> terms = ComputeModelTermRows(ex.model);
  const std::string& y_sub = terms[0].subscript;
  // The gap after "=" is TermWidth[1] - 1 columns in the names line and
  // three more in the subscripts line (under " =" and the opening blank).
  const int gap = std::clamp<int>(ex.model.TermWidth[1] - 1, 0, 255);
  std::string names = "  " + terms[0].name + Spaces(static_cast<int>(y_sub.size())) + " =" +
                      std::string(static_cast<size_t>(gap), ' ') + terms[1].name;
  std::string subs = "   " + y_sub + std::string(static_cast<size_t>(gap) + 3, ' ');
  for (size_t i = 2; i < terms.size(); ++i) {
    const ModelTermRow& term = terms[i];
    names += " + " + term.name + std::string(term.subscript.size(), ' ');
    subs += std::string(term.name.size() + 3, ' ') + term.subscript;
  }

  const LinePieces pieces = SplitLinePair(ex, names, subs);
  dest.KeepTogether(3 * pieces.count);
  dest.Write("Model:");
  dest.LineEnd();
  for (int k = 0; k < pieces.count; ++k) {
    dest.Write(pieces.names[static_cast<size_t>(k)]);
    dest.LineEnd();
    dest.Write(pieces.subs[static_cast<size_t>(k)]);
    dest.LineEnd();
    if (k + 1 < pieces.count) dest.LineEnd();
  }
}

std::string ModelEquationLatex(const Exercise& ex) {
  const std::vector<ModelTermRow> terms = ComputeModelTermRows(ex.model);
  std::string text = "$ " + LatexName(terms[0].name) + "{" + terms[0].subscript + "} = \\mu";
  for (size_t i = 2; i < terms.size(); ++i)
    text += " + " + LatexName(terms[i].name) + "{" + terms[i].subscript + "}";
  return text + " $";
}

void WriteModelLatex(const Exercise& ex, TextDest& dest, bool /*paged*/) {
  dest.Write("Model:");
  dest.LineEnd();
  dest.Write(ModelEquationLatex(ex));
  dest.LineEnd();
}
