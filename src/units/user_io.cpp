/*
 * Prompts on the console and reads keys in a loop until one is legal; GetLegit runs the same loop
 * with an empty extended set, so no extended key can end it.
 */
#include "units/user_io.h"

#include "platform/console.h"

namespace {
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

char GetELegit(std::string_view message, std::string_view keys, std::string_view ext_keys) {
  std::string upper(keys);
  for (char& c : upper) c = Upper(c);
  if (!message.empty()) {
    Con().Write(message);
    Con().Write(upper == "YN" || upper == "NY" ? " ? " : " : ");
  }
  for (;;) {
    const Key key = Con().ReadKey();
    if (key.extended) {
      // The code is compared unchanged; upper-casing would turn code 97 into 65.
      const char code = static_cast<char>(key.code);
      if (ext_keys.find(code) == std::string_view::npos) continue;
      // An extended key is never echoed, but the prompt's line is ended.
      if (!message.empty()) Con().LineEnd();
      return code;
    }
    char c = Upper(static_cast<char>(key.code));
    if (upper.find(c) == std::string::npos) continue;
    if (!message.empty()) {
      // A legal control key only ends the line, since it has no character to show.
      if (key.IsPrintable()) Con().Write(std::string_view(&c, 1));
      Con().LineEnd();
    }
    return c;
  }
}

char GetLegit(std::string_view message, std::string_view keys) {
  return GetELegit(message, keys, {});
}
