// The Unicode categories and forms of ids come from utf8proc (through
// command/unicode_text.h and utf8proc_category).
#include "command/roster.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "command/shown_text.h"
#include "command/unicode_text.h"

namespace {

constexpr size_t kLongestId = 64;
constexpr size_t kMostIdBytes = 255;  // the longest file name of common file systems

constexpr char kIdRule[] = " (ids are letters, digits, '-', '_', '.', '+' and '@')";

bool AsciiIdCharacter(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return c == '-' || c == '_' || c == '.' || c == '+' || c == '@';
}

std::string ShownAscii(char32_t c) {
  if (c == ' ') return "a blank";
  if (c < 0x20 || c == 0x7f) {
    constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("the control character 0x") + kHex[c >> 4] + kHex[c & 15];
  }
  return std::string("'") + static_cast<char>(c) + "'";
}

// Letters and marks that are drawn as a slash or a backslash: the repeat
// marks of vertical kana, the CJK radical "slash" and the combining solidus
// overlays. (Every other look-alike of '/', '\\' or a blank is a symbol,
// punctuation, a separator or invisible, and so refused by its category.)
constexpr char32_t kSlashLikeLetters[] = {U'\u3033', U'\u3035', U'\u4E3F', U'\u0337',
                                          U'\u0338', U'\u20E5', U'\u20EB'};

// A non-ASCII character of an id is a letter, a digit or a combining mark
// that shows as something and not as a slash.
bool UnicodeIdCharacter(char32_t c) {
  for (char32_t slash : kSlashLikeLetters) {
    if (c == slash) return false;
  }
  const auto code = static_cast<utf8proc_int32_t>(c);
  const utf8proc_property_t* property = utf8proc_get_property(code);
  if (property->ignorable) return false;
  switch (utf8proc_category(code)) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
      return true;
    default:
      return false;
  }
}

std::string ShownUnicode(char32_t c) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return "a blank (" + CodePointText(c) + ")";
    default:
      return "the character " + CodePointText(c);
  }
}

// Why character c cannot stand in an id, or empty. A non-ASCII character
// must also be made of such characters in its compatibility form (NFKC).
std::string CharacterRefusal(char32_t c) {
  if (c < 0x80) return AsciiIdCharacter(c) ? std::string() : ShownAscii(c);
  if (!UnicodeIdCharacter(c)) return ShownUnicode(c);
  std::vector<char32_t> compatible;
  size_t bad = 0;
  DecodeUtf8(NfkcOf(EncodeUtf8(c)), compatible, bad);
  for (char32_t part : compatible) {
    if (part == c) continue;
    if (part < 0x80 ? !AsciiIdCharacter(part) : !UnicodeIdCharacter(part)) {
      return "the character " + CodePointText(c) + " (a form of " +
             (part < 0x80 ? ShownAscii(part) : ShownText(EncodeUtf8(part))) + ")";
    }
  }
  return {};
}

std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// A header's column name as it is compared: lower case, without blanks,
// '_', '-', '.' and quotes ("ID number", "id_number" and "IDNumber" are one).
std::string HeaderWord(std::string_view field) {
  std::string word;
  for (char c : AsciiLower(field)) {
    if (c != ' ' && c != '\t' && c != '_' && c != '-' && c != '.' && c != '"' && c != '\'') {
      word += c;
    }
  }
  return word;
}

// Column names of the exports of spreadsheets and learning platforms
// (English and German), as HeaderWord writes them.
constexpr const char* kHeaderWords[] = {
    "id",
    "idnumber",
    "identifier",
    "studentid",
    "studentnumber",
    "student",
    "students",
    "user",
    "username",
    "userid",
    "login",
    "email",
    "emailaddress",
    "mail",
    "name",
    "names",
    "firstname",
    "lastname",
    "surname",
    "givenname",
    "familyname",
    "fullname",
    "matriculationnumber",
    "matrikelnummer",
    "matrikelnr",
    "vorname",
    "nachname",
    "kennung",
    "benutzername",
    "number",
};

// The fields of a line split at commas, semicolons and tabs, for the test
// whether it looks like a header.
bool LooksLikeHeader(std::string_view line) {
  size_t pos = 0;
  while (pos <= line.size()) {
    size_t end = line.find_first_of(",;\t", pos);
    if (end == std::string_view::npos) end = line.size();
    const std::string word = HeaderWord(line.substr(pos, end - pos));
    for (const char* known : kHeaderWords) {
      if (word == known) return true;
    }
    pos = end + 1;
  }
  return false;
}

// The fields of a line of a delimited file: a field may be quoted, a quote
// inside written twice; blanks around a field are removed.
std::vector<std::string> Fields(std::string_view line, char delimiter) {
  std::vector<std::string> fields;
  size_t i = 0;
  while (true) {
    while (i < line.size() && (line[i] == ' ' || (line[i] == '\t' && delimiter != '\t'))) ++i;
    std::string field;
    if (i < line.size() && line[i] == '"') {
      ++i;
      while (i < line.size()) {
        if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          i += 2;
        } else if (line[i] == '"') {
          ++i;
          break;
        } else {
          field += line[i++];
        }
      }
      while (i < line.size() && line[i] != delimiter) ++i;
    } else {
      const size_t end = std::min(line.find(delimiter, i), line.size());
      field = std::string(Trim(line.substr(i, end - i)));
      i = end;
    }
    fields.push_back(field);
    if (i >= line.size()) break;
    ++i;  // the delimiter
  }
  return fields;
}

char DelimiterOf(std::string_view line) {
  if (line.find('\t') != std::string_view::npos) return '\t';
  if (line.find(';') != std::string_view::npos && line.find(',') == std::string_view::npos)
    return ';';
  return ',';
}

// Where the names are in a roster with a header line: a column of whole
// names, or of first and last names (npos where there is none).
struct NameColumns {
  size_t whole = std::string::npos;
  size_t first = std::string::npos;
  size_t last = std::string::npos;
};

NameColumns NameColumnsOf(const std::vector<std::string>& header) {
  NameColumns columns;
  for (size_t k = 0; k < header.size(); ++k) {
    const std::string word = HeaderWord(header[k]);
    if (word == "name" || word == "fullname" || word == "studentname") {
      if (columns.whole == std::string::npos) columns.whole = k;
    } else if (word == "firstname" || word == "givenname" || word == "vorname") {
      if (columns.first == std::string::npos) columns.first = k;
    } else if (word == "lastname" || word == "surname" || word == "familyname" ||
               word == "nachname") {
      if (columns.last == std::string::npos) columns.last = k;
    }
  }
  return columns;
}

std::string FieldOr(const std::vector<std::string>& fields, size_t k) {
  return k < fields.size() ? fields[k] : std::string();
}

// The name of a line of a roster with a header line.
std::string NameOfFields(const std::vector<std::string>& fields, const NameColumns& columns) {
  if (columns.whole != std::string::npos) return FieldOr(fields, columns.whole);
  std::string first = FieldOr(fields, columns.first), last = FieldOr(fields, columns.last);
  if (first.empty()) return last;
  return last.empty() ? first : first + " " + last;
}

// Which column holds the ids: none (the first field, the classic roster), a
// number, or a name looked up in the header line.
struct IdColumn {
  bool given = false;
  size_t index = 0;  // 0-based, once known
  std::string name;  // when given by name
};

// Decodes a roster field (an id or a name: what) into its characters; the
// refusal when it is not UTF-8, or longer than kLongestId characters or
// kMostIdBytes bytes (bytes_limit: what that limit is for), else empty.
std::string SizeRefusal(std::string_view text, const std::string& what, const char* bytes_limit,
                        std::vector<char32_t>& characters) {
  size_t bad = 0;
  if (!DecodeUtf8(text, characters, bad)) {
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[bad]));
    return "the " + what + " \"" + ShownText(text) + "\" is not valid UTF-8 (the byte " + byte +
           ")";
  }
  if (characters.size() > kLongestId)
    return "the " + what + " is longer than " + std::to_string(kLongestId) + " characters";
  if (text.size() > kMostIdBytes)
    return "the " + what + " takes more than " + std::to_string(kMostIdBytes) + " bytes of UTF-8" +
           bytes_limit;
  return {};
}

}  // namespace

std::string IdRefusal(std::string_view id) {
  if (id.empty()) return "the id is empty";
  std::vector<char32_t> characters;
  if (std::string why = SizeRefusal(id, "id", ", more than a folder name may", characters);
      !why.empty())
    return why;
  if (id.front() == '.' || id.front() == '-') {
    return std::string("an id cannot begin with '") + id.front() + "'";
  }
  for (char32_t c : characters) {
    if (std::string why = CharacterRefusal(c); !why.empty()) {
      return "the id \"" + ShownText(id) + "\" holds " + why + kIdRule;
    }
  }
  if (NfcOf(id) != id) {
    return "the id \"" + ShownText(id) +
           "\" is not in the composed Unicode form NFC (a letter and its accent are two "
           "characters); save the roster with composed characters";
  }
  return {};
}

std::string NameRefusal(std::string_view name) {
  std::vector<char32_t> characters;
  if (std::string why = SizeRefusal(name, "name", "", characters); !why.empty()) return why;
  for (char32_t c : characters) {
    if (c == ' ') continue;
    // A blank other than the space is refused too.
    if (Unshown(c) || utf8proc_category(static_cast<utf8proc_int32_t>(c)) == UTF8PROC_CATEGORY_ZS) {
      return "the name \"" + ShownText(name) + "\" holds " +
             (c < 0x80 ? ShownAscii(c) : ShownUnicode(c)) +
             " (names are letters, digits, marks, punctuation, symbols and blanks)";
    }
  }
  return {};
}

bool ParseRoster(std::string_view text, const std::string& source, std::vector<std::string>& ids,
                 std::string& error, const std::string& id_column) {
  std::vector<RosterStudent> students;
  ids.clear();
  if (!ParseRosterStudents(text, source, students, error, id_column)) return false;
  for (RosterStudent& student : students) ids.push_back(std::move(student.id));
  return true;
}

namespace {

// ParseRosterStudents's work: appends every student as read, so that a
// refused roster may leave some behind (its caller clears them).
bool ParseRosterLines(std::string_view text, const std::string& source,
                      std::vector<RosterStudent>& students, std::string& error,
                      const std::string& id_column) {
  bool header_read = false;
  NameColumns name_columns;
  IdColumn column;
  if (!id_column.empty()) {
    column.given = true;
    if (id_column.find_first_not_of("0123456789") == std::string::npos) {
      const size_t number = id_column.size() > 6 ? 0 : std::stoul(id_column);
      if (number < 1 || number > 100000) {
        error = "--id-column: \"" + id_column + "\" is not a column (columns are numbered from 1)";
        return false;
      }
      column.index = number - 1;
    } else {
      column.name = id_column;
    }
  }
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::map<std::string, size_t> seen;  // the key of every id, and its index in students
  std::vector<int> lines;              // the line of every id
  int line_number = 0;
  bool first = true;
  char delimiter = ',';
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    const std::string_view content = Trim(line);
    if (content.empty() || content.front() == '#') continue;
    const std::string where = source + ":" + std::to_string(line_number) + ": ";
    if (first) {
      first = false;
      delimiter = DelimiterOf(content);
      if (!column.name.empty()) {
        const std::vector<std::string> heads = Fields(content, delimiter);
        const auto it = std::find_if(heads.begin(), heads.end(), [&](const std::string& head) {
          return HeaderWord(head) == HeaderWord(column.name);
        });
        if (it == heads.end()) {
          std::string listed;
          for (const std::string& name : heads) listed += (listed.empty() ? "" : ", ") + name;
          error = where + "the header line has no column \"" + ShownText(column.name) +
                  "\" (its columns: " + ShownText(listed) + ")";
          return false;
        }
        column.index = static_cast<size_t>(it - heads.begin());
        header_read = true;
        name_columns = NameColumnsOf(heads);
        continue;
      }
      if (LooksLikeHeader(content)) {
        if (column.given) {
          header_read = true;
          name_columns = NameColumnsOf(Fields(content, delimiter));
          continue;
        }
        error = where + "the first line looks like a header (\"" + ShownText(content) +
                "\"); give --id-column NAME or NUMBER to say which column holds the ids, or "
                "begin the line with #";
        return false;
      }
    }
    std::string id;
    std::string name;
    if (column.given) {
      const std::vector<std::string> fields = Fields(content, delimiter);
      name = header_read ? NameOfFields(fields, name_columns) : FieldOr(fields, column.index + 1);
      if (column.index >= fields.size()) {
        error = where + "the line has " + std::to_string(fields.size()) +
                (fields.size() == 1 ? " column" : " columns") + ", no column " +
                std::to_string(column.index + 1) + " for the id";
        return false;
      }
      id = fields[column.index];
    } else {
      const size_t id_end = content.find_first_of(",\t");
      id = std::string(Trim(content.substr(0, id_end)));
      if (id_end != std::string_view::npos) {
        name = FieldOr(Fields(content.substr(id_end + 1), content[id_end]), 0);
      }
    }
    name = NfcOf(Trim(name));
    if (std::string why = NameRefusal(name); !why.empty()) {
      error = where + why;
      return false;
    }
    if (std::string why = IdRefusal(id); !why.empty()) {
      error = where + why;
      return false;
    }
    const auto [it, fresh] = seen.emplace(SameTextKey(id), students.size());
    if (!fresh) {
      const std::string& earlier = students[it->second].id;
      error = where + "the id \"" + id + "\" is already on line " +
              std::to_string(lines[it->second]) +
              (AsciiLower(earlier) == AsciiLower(id)
                   ? " (ids must differ, also in more than case)"
                   : " as \"" + earlier +
                         "\" (ids must differ, also in more than case and "
                         "Unicode form)");
      return false;
    }
    students.push_back({id, name});
    lines.push_back(line_number);
  }
  if (students.empty()) {
    error = source + ": the roster names no student";
    return false;
  }
  return true;
}

}  // namespace

bool ParseRosterStudents(std::string_view text, const std::string& source,
                         std::vector<RosterStudent>& students, std::string& error,
                         const std::string& id_column) {
  students.clear();
  if (ParseRosterLines(text, source, students, error, id_column)) return true;
  students.clear();
  return false;
}

std::vector<std::string> NumberedIds(int n) {
  size_t width = 3;
  while (width < std::to_string(n).size()) ++width;
  std::vector<std::string> ids;
  for (int i = 1; i <= n; ++i) {
    std::string digits = std::to_string(i);
    ids.push_back(std::string(width - digits.size(), '0') + digits);
  }
  return ids;
}
