// A base64 decoder of the tests' own, to read back files embedded in
// documents.
#pragma once

#include <cstdint>
#include <string>

/// The bytes of a base64 text (RFC 4648 alphabet; stops at the padding).
inline std::string Base64Decode(const std::string& text) {
  const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    if (c == '=') break;
    bits = (bits << 6) | static_cast<uint32_t>(letters.find(c));
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}
