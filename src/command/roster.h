// The students of a class set: ids read from a roster file or numbered, each
// usable as the name of the student's folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Why an id cannot name a folder, or empty when it can. An id is 1 to 64
/// characters: ASCII letters and digits, '-', '_', '.', '+', '@', and the
/// bytes of non-ASCII (UTF-8) letters; it does not begin with '.' or '-'.
/// So it never names another folder ("..", "/"), never looks like an option
/// and stands in a file name on every common system.
std::string IdRefusal(std::string_view id);

/// The ids of a roster text: one student a line, the id being the first
/// field (up to the first comma or tab), blanks around it removed; empty
/// lines and lines whose first non-blank character is '#' are skipped; CR LF
/// line ends and a leading UTF-8 byte-order mark are accepted. Ids must be
/// valid and unique, compared without regard to ASCII case (folders "Ann"
/// and "ann" are one folder on some systems). False with an error naming
/// `source` and the line ("roster.csv:4: ...") otherwise, or when the roster
/// has no student.
bool ParseRoster(std::string_view text, const std::string& source, std::vector<std::string>& ids,
                 std::string& error);

/// The ids 001, 002, ..., n: at least three digits, more when n needs them.
std::vector<std::string> NumberedIds(int n);
