// Messages of the program's own that fit one row of the 80-column screen: a
// file name of up to 255 characters inside a message is shortened in its
// middle, so that the message never wraps mid-word or mid-number.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

/// Widest message: one column short of the screen, since a full row followed
/// by its line end would leave an empty row.
inline constexpr size_t kMessageWidth = 79;

/// The name whole when it has at most `room` characters; otherwise its start,
/// "..." and its end, `room` characters in all (at least 9).
std::string FitName(std::string_view name, size_t room);

/// before + name + after, the name shortened by FitName so that the whole
/// fits kMessageWidth columns.
std::string MessageWithName(std::string_view before, std::string_view name, std::string_view after);

/// One name of a message of several names and the text that follows it.
struct NamedPart {
  std::string_view name;
  std::string_view after;
};

/// before, then every part's name and its text; when the whole is wider than
/// kMessageWidth, the longest names are shortened alike (by FitName) until it
/// fits. Empty when it cannot fit with every name kept at 9 columns or more.
std::string MessageWithNames(std::string_view before, const std::vector<NamedPart>& parts);
