// Suggestions for a mistyped word of the command line: the option or the
// format the user most likely meant.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// The number of single-character insertions, deletions, substitutions and
/// swaps of two neighbours that turn a into b.
size_t EditDistance(std::string_view a, std::string_view b);

/// The name of known nearest to word, when it is near enough to be meant (at
/// most two edits, and fewer than the word has characters less two, or
/// the word begins exactly one name); empty otherwise.
std::string NearestName(std::string_view word, const std::vector<std::string>& known);

/// The format or formats a word of --format that is no format stands for:
/// the names of other programs and extensions ("csv" for csv-long or csv-wide,
/// "spss" for sav, "tex" for latex, "txt" for text, "xml" for moodle), a
/// format in other case, or a near miss. Empty when nothing fits.
std::string FormatSuggestion(std::string_view word, const std::vector<std::string>& formats);
