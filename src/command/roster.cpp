#include "command/roster.h"

#include <set>

namespace {

constexpr size_t kLongestId = 64;

bool IdCharacter(unsigned char c) {
  if (c >= 0x80) return true;  // part of a UTF-8 letter
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return c == '-' || c == '_' || c == '.' || c == '+' || c == '@';
}

std::string Shown(unsigned char c) {
  if (c == ' ') return "a blank";
  if (c < 0x20 || c == 0x7f) {
    constexpr char kHex[] = "0123456789ABCDEF";
    return std::string("the control character 0x") + kHex[c >> 4] + kHex[c & 15];
  }
  return std::string("'") + static_cast<char>(c) + "'";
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

}  // namespace

std::string IdRefusal(std::string_view id) {
  if (id.empty()) return "the id is empty";
  if (id.size() > kLongestId) {
    return "the id is longer than " + std::to_string(kLongestId) + " characters";
  }
  if (id.front() == '.' || id.front() == '-') {
    return std::string("an id cannot begin with '") + id.front() + "'";
  }
  for (char ch : id) {
    const auto c = static_cast<unsigned char>(ch);
    if (!IdCharacter(c)) {
      return "the id \"" + std::string(id) + "\" holds " + Shown(c) +
             " (ids are letters, digits, '-', '_', '.', '+' and '@')";
    }
  }
  return {};
}

bool ParseRoster(std::string_view text, const std::string& source, std::vector<std::string>& ids,
                 std::string& error) {
  ids.clear();
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::set<std::string> seen;
  std::vector<int> first_line;
  int line_number = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_number;
    const std::string_view content = Trim(line);
    if (content.empty() || content.front() == '#') continue;
    const std::string_view id = Trim(content.substr(0, content.find_first_of(",\t")));
    const std::string where = source + ":" + std::to_string(line_number) + ": ";
    if (std::string why = IdRefusal(id); !why.empty()) {
      error = where + why;
      return false;
    }
    const std::string key = AsciiLower(id);
    if (seen.count(key) != 0) {
      size_t k = 0;
      while (AsciiLower(ids[k]) != key) ++k;
      error = where + "the id \"" + std::string(id) + "\" is already on line " +
              std::to_string(first_line[k]) + " (ids must differ, also in more than case)";
      return false;
    }
    seen.insert(key);
    ids.emplace_back(id);
    first_line.push_back(line_number);
  }
  if (ids.empty()) {
    error = source + ": the roster names no student";
    return false;
  }
  return true;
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
