#include "documents/xml_text.h"

#include <cstdint>

std::string XmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string CData(std::string_view text) {
  std::string out = "<![CDATA[";
  size_t from = 0;
  for (size_t at = text.find("]]>"); at != std::string_view::npos; at = text.find("]]>", from)) {
    out.append(text.substr(from, at + 2 - from));
    out += "]]><![CDATA[";
    from = at + 2;
  }
  out.append(text.substr(from));
  out += "]]>";
  return out;
}

// Base64 takes the bytes three at a time (24 bits) and writes four letters of
// six bits each; a last group of one or two bytes is padded with '='.
std::string Base64(std::string_view bytes) {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t n = bytes.size() - i < 3 ? bytes.size() - i : 3;
    uint32_t group = 0;
    for (size_t k = 0; k < 3; ++k) {
      const uint32_t byte = k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u;
      group = (group << 8) | byte;
    }
    for (size_t k = 0; k < 4; ++k) {
      out += k <= n ? kLetters[(group >> (18 - 6 * k)) & 0x3F] : '=';
    }
  }
  return out;
}
