#include "reports/model_equation.h"

#include <algorithm>

#include "model/model_state.h"
#include "screen/paging.h"
#include "settings/run_settings.h"

std::string Spaces(int n) { return std::string(static_cast<size_t>(std::clamp(n, 0, 255)), ' '); }

LinePieces SplitLinePair(std::string a, std::string b) {
  const size_t line_width = static_cast<size_t>(std::max<int>(Run.LineWidth, 1));
  const size_t indent_width = static_cast<size_t>(
      std::clamp<int>(Model.TermWidth.Empty() ? 0 : Model.TermWidth[0] + 5, 0, 255));
  if (a.size() < b.size()) a.append(b.size() - a.size(), ' ');
  if (b.size() < a.size()) b.append(a.size() - b.size(), ' ');

  LinePieces pieces;
  size_t indent = 0;  // blanks in front of the current remainder
  for (;;) {
    size_t pos = a.size();
    if (a.size() > line_width) {
      // The break column must lie past the indent, so that each piece takes
      // some of the text and the loop ends whatever the widths are.
      pos = 0;
      for (size_t p = line_width; p > indent; --p) {
        if (a[p - 1] == ' ' && b[p - 1] == ' ') {
          pos = p;
          break;
        }
      }
      if (pos == 0) pos = std::max(line_width, indent + 1);
    }
    pieces.names.push_back(a.substr(0, pos));
    pieces.subs.push_back(b.substr(0, pos));
    ++pieces.count;
    a.erase(0, pos);
    b.erase(0, pos);
    if (b.empty()) break;
    a.insert(0, indent_width, ' ');
    b.insert(0, indent_width, ' ');
    indent = indent_width;
  }
  return pieces;
}

std::string LatexName(const std::string& name) {
  std::string text = "\\";
  for (char ch : name) {
    if (ch != '(' && ch != ')') text += ch;
  }
  return text;
}

void WriteModelPlain(TextDest& dest, bool paged) {
  const std::string& y_sub = Model.TermSubscript[0];
  // The gap after "=" is TermWidth[1] - 1 columns in the names line and
  // three more in the subscripts line (under " =" and the opening blank).
  const int gap = std::clamp<int>(Model.TermWidth[1] - 1, 0, 255);
  std::string names = "  " + Model.TermName[0] + Spaces(static_cast<int>(y_sub.size())) + " =" +
                      std::string(static_cast<size_t>(gap), ' ') + Model.TermName[1];
  std::string subs = "   " + y_sub + std::string(static_cast<size_t>(gap) + 3, ' ');
  for (int i = 2; i <= Model.NumTerms; ++i) {
    const std::string& name = Model.TermName[static_cast<size_t>(i)];
    const std::string& sub = Model.TermSubscript[static_cast<size_t>(i)];
    names += " + " + name + std::string(sub.size(), ' ');
    subs += std::string(name.size() + 3, ' ') + sub;
  }

  const LinePieces pieces = SplitLinePair(names, subs);
  if (paged) ReserveLines(static_cast<int16_t>(std::min(3 * pieces.count, 32767)));
  dest.Write("Model:");
  EndLine(dest, paged);
  for (int k = 0; k < pieces.count; ++k) {
    dest.Write(pieces.names[static_cast<size_t>(k)]);
    EndLine(dest, paged);
    dest.Write(pieces.subs[static_cast<size_t>(k)]);
    EndLine(dest, paged);
    if (k + 1 < pieces.count) EndLine(dest, paged);
  }
}

void WriteModelLatex(TextDest& dest, bool paged) {
  dest.Write("Model:");
  EndLine(dest, paged);
  dest.Write("$ " + LatexName(Model.TermName[0]) + "{" + Model.TermSubscript[0] + "} = \\mu");
  for (int i = 2; i <= Model.NumTerms; ++i) {
    dest.Write(" + " + LatexName(Model.TermName[static_cast<size_t>(i)]) + "{" +
               Model.TermSubscript[static_cast<size_t>(i)] + "}");
  }
  dest.Write(" $");
  EndLine(dest, paged);
}
