// The Teacher-mode estimate editor: pages of up to 10 terms with their mean
// square, F test and parameter values; typing a term's green number sets that
// term's values (typed one by one, or drawn at random up to a maximum for a
// subject term), and the row is brought up to date at once.
#pragma once

#include <cstdint>
#include <string>

/// Largest Maximum of a random entry: the drawn values 2r - 2 - Maximum and
/// Maximum + 1 itself stay in the 16-bit range.
constexpr int kMaxRandomMaximum = 32766;

/// Runs the editor from page 1 until Ctrl-Q; the estimates keep the values
/// they have then. N and P turn the pages, C shows the cell means.
void EstimateEditor();

/// The label of parameter `index` (0-based, in the term's parameter order) of
/// term t at the typed-entry prompt: the letter of each factor of the term
/// (and S for a subject term) with its level index, the last letter fastest
/// ("A1B1", "A1B2", ...); "u" for the grand mean. The letters are those of
/// every factor of the term, also where its name is cut to 10 letters.
/// Indices above 9 continue with the characters after '9'.
std::string ParameterLabel(int t, int index);
