// Legal-key prompts (and, in user_io_files.h, the careful file opening):
// every menu and question of the program reads its answer through GetLegit.
#pragma once

#include <string>
#include <string_view>

/// Writes the message (if any) with " ? " for a yes/no key set and " : "
/// otherwise, then reads keys until one is legal: an ordinary key is matched
/// upper-cased against the upper-cased normal set, an extended key (0 and a
/// code) against the extended set; others are ignored silently. With a
/// message, a printable accepted key is echoed in upper case, and the line is
/// ended after any accepted key. Returns the upper-case character, or the code of an extended key.
char GetELegit(std::string_view message, std::string_view keys, std::string_view ext_keys);

/// GetELegit with no legal extended keys: arrows and function keys are ignored.
char GetLegit(std::string_view message, std::string_view keys);
