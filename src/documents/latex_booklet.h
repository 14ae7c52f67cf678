// A booklet: the problem sheets or the keys of a whole class in one LaTeX
// document, for one print job. A first page lists the class (each student's
// id, name, exercise code and the page where the sheet starts); every sheet
// starts on a new page, on an odd one when the booklet is printed on both
// sides. The document is written a sheet at a time (start, each sheet in
// roster order, end), so that no booklet is held whole.
#pragma once

#include <string>
#include <vector>

#include "documents/latex_documents.h"
#include "platform/text_dest.h"

enum class BookletKind { kProblems, kKeys };

/// How the booklet is set.
struct BookletLayout {
  LatexPaper paper = LatexPaper::kA4;
  bool duplex = false;  ///< every sheet starts on an odd page
  bool t1 = false;      ///< some id or name needs the T1 encoding and Latin Modern
};

/// A row of the class list, known before the sheets are made.
struct BookletStudent {
  std::string id;        ///< as it stands
  std::string id_tex;    ///< as LaTeX text when it holds letters outside ASCII, else empty
  std::string name_tex;  ///< as LaTeX text; empty when the roster names nobody
};

/// The preamble (the term macros of the design, which ex has built; the
/// sheet macro) and the class
/// list. The list takes each sheet's exercise code and page from LaTeX's
/// cross references, so the document is compiled until they settle.
void WriteBookletStart(const Exercise& ex, TextDest& dest, BookletKind kind,
                       const BookletLayout& layout, const std::vector<BookletStudent>& students);

/// Sheet `index` (0-based, in roster order) of the exercise: a new (odd)
/// page, its running head, and the problem sheet's or the key's body.
void WriteBookletSheet(const Exercise& ex, TextDest& dest, BookletKind kind,
                       const LatexSheet& sheet, size_t index);

/// The end of the document.
void WriteBookletEnd(TextDest& dest);
