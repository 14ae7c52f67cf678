// A design's names (model/factor_names.h) as LaTeX text that pdflatex sets
// in the T1 Latin Modern fonts: LaTeX's special characters escaped, accented
// letters as accent commands (command/latex_id.h), a few common symbols by
// their text commands.
#pragma once

#include <string>
#include <string_view>

#include "model/factor_names.h"

/// text as LaTeX text: \ { } $ & # ^ _ % ~ < > | " [ ] * - as characters that
/// print as themselves; a letter outside ASCII as LatexIdText writes it; the
/// symbols µ ° – — ‘ ’ “ ” … × ± € § « » · ² ³ ½ ¿ ¡ ÷ by their commands.
/// Empty with *unsettable set to the first character it cannot set.
std::string LatexText(std::string_view text, char32_t* unsettable);

/// Every text of names as LaTeX text (LatexText). When one cannot be set,
/// error says which and why ("[names] A.levels[2] holds ... (U+...)"), and
/// the result is NoNames().
DesignNames LatexNames(const DesignNames& names, std::string& error);
