// A cheap scan of a TOML text for how deeply its keys and values nest, made
// before the text reaches the TOML parser: the parser descends once per
// level, and keys nested thousands deep would overflow its stack.
#pragma once

#include <string_view>

/// The most levels of nesting a design file may have (a design file needs
/// three: [estimates], a term, { random = MAX }).
constexpr int kMostTomlNesting = 32;

/// The line (1-based) where the nesting of text first goes deeper than
/// most levels, or 0 when it never does. A level is a part of a dotted key
/// (a.b.c = 1 is three) or of a [table.header] (counted for the keys below
/// it), an inline table or an array. Strings and comments are skipped, so a
/// dot or a bracket inside them counts for nothing; the scan may count a
/// level too many (the dot of a number in an array, say), never one too few.
int TomlTooDeepLine(std::string_view text, int most = kMostTomlNesting);
