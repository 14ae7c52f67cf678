// The students of a class set: ids read from a roster file or numbered, each
// usable as the name of the student's folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Why an id cannot name a folder, or empty when it can. An id is 1 to 64
/// characters (Unicode characters, at most 255 bytes of UTF-8): ASCII letters
/// and digits, '-', '_', '.', '+', '@', and other Unicode letters, digits and
/// combining marks; it is valid UTF-8 in the composed normal form NFC and does
/// not begin with '.' or '-'. Refused are control, format and bidirectional
/// characters, blanks of every kind, characters that show as nothing (the
/// default-ignorable ones, such as a zero-width space or a Hangul filler) and
/// characters whose compatibility form holds anything else (a full-width '/',
/// a fraction such as U+00BD, which holds a fraction slash), and the few
/// letters and marks drawn as a slash (U+3033, U+4E3F, the combining solidus
/// overlays). So an id never
/// names another folder ("..", "/"), never looks like an option and stands in
/// a file name on every common system.
std::string IdRefusal(std::string_view id);

/// The ids of a roster text: one student a line; empty lines and lines
/// whose first non-blank character is '#' are skipped; CR LF line ends and a
/// leading UTF-8 byte-order mark are accepted.
///
/// Without id_column the id is the first field (up to the first comma or
/// tab), blanks around it removed, and a first line that looks like a header
/// (a field is a word such as "id", "ID number", "Username", "Email address" or
/// "First name") is refused: a spreadsheet's or a learning platform's export
/// must say which column holds the ids. id_column (--id-column) is the name
/// of that column in the header line, which is then the first line, or its
/// number (1 is the first column), in which case a first line that looks like
/// a header is skipped. With id_column the fields are separated by tabs when
/// the first line has one, else by semicolons when it has one and no comma,
/// else by commas, and a field may be quoted ("Berg, Anna").
///
/// Ids must be valid (IdRefusal) and unique, compared without regard to case
/// or Unicode normal form (folders "Ann" and "ann" are one folder on some
/// systems, and "é" composed or not look the same). False with an error
/// naming `source` and the line ("roster.csv:4: ...") otherwise, or when the
/// roster has no student.
bool ParseRoster(std::string_view text, const std::string& source, std::vector<std::string>& ids,
                 std::string& error, const std::string& id_column = "");

/// One student of a roster: the id and, when the roster gives one, the name.
struct RosterStudent {
  std::string id;
  std::string name;  ///< empty when the line names nobody
};

/// Why a name cannot be printed, or empty when it can. A name is at most 64
/// characters (and 255 bytes of UTF-8) of letters, digits, combining marks,
/// punctuation, symbols and the plain blank, valid UTF-8; control, format
/// and bidirectional characters, other blanks and characters that show as
/// nothing are refused, as in ids.
std::string NameRefusal(std::string_view name);

/// The students of a roster text, as ParseRoster reads ids, each with the
/// name the line gives: the field after the id (up to the next comma or tab
/// of the id's kind, a field in quotes may hold either), blanks around it
/// removed and the name put into the composed form NFC. With id_column
/// given by name (a header line), the name is the header's "Name", "Full
/// name" or "Student name" column, else its "First name" and "Last name"
/// (or "Surname") columns joined by a blank, else none; with id_column by
/// number and no header line, the column after the ids.
bool ParseRosterStudents(std::string_view text, const std::string& source,
                         std::vector<RosterStudent>& students, std::string& error,
                         const std::string& id_column = "");

/// The ids 001, 002, ..., n: at least three digits, more when n needs them.
std::vector<std::string> NumberedIds(int n);
