#include "documents/xml_text.h"

#include <algorithm>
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

CDataDest::CDataDest(TextDest& to) : to_(to) { to_.Write("<![CDATA["); }

// The text is cut as CData cuts it; one or two ']' at its end are held back,
// since the next text may complete a "]]>" with them.
void CDataDest::Write(std::string_view text) {
  std::string all = held_;
  all.append(text);
  size_t from = 0;
  for (size_t at = all.find("]]>"); at != std::string::npos; at = all.find("]]>", from)) {
    to_.Write(std::string_view(all).substr(from, at + 2 - from));
    to_.Write("]]><![CDATA[");
    from = at + 2;
  }
  size_t keep = 0;
  while (keep < 2 && all.size() - from > keep && all[all.size() - 1 - keep] == ']') ++keep;
  to_.Write(std::string_view(all).substr(from, all.size() - from - keep));
  held_ = all.substr(all.size() - keep);
}

void CDataDest::Close() {
  to_.Write(held_);
  held_.clear();
  to_.Write("]]>");
}

void Base64Dest::Write(std::string_view bytes) {
  while (!held_.empty() && held_.size() < 3 && !bytes.empty()) {
    held_ += bytes.front();
    bytes.remove_prefix(1);
  }
  if (held_.size() == 3) {
    to_.Write(Base64(held_));
    held_.clear();
  }
  // Whole groups of three bytes have no padding, so their forms join up.
  constexpr size_t kPiece = 3 * 4096;
  while (bytes.size() >= 3) {
    const size_t n = std::min(kPiece, bytes.size() / 3 * 3);
    to_.Write(Base64(bytes.substr(0, n)));
    bytes.remove_prefix(n);
  }
  held_.append(bytes);
}

void Base64Dest::Close() {
  to_.Write(Base64(held_));
  held_.clear();
}
