// Text pieces of XML and HTML documents: escaping of text and attribute
// values, CDATA sections that hold any text, and base64 for embedded files;
// each also as a text destination that streams into another, so that a
// document embeds a report of any size without holding it.
#pragma once

#include <string>
#include <string_view>

#include "platform/text_dest.h"

/// text with &, <, > and " written as entities, for element text and
/// attribute values alike.
std::string XmlEscape(std::string_view text);

/// A CDATA section holding text exactly. A "]]>" inside the text would end
/// the section early, so the section is closed after its "]]" and a new one
/// opened before the ">".
std::string CData(std::string_view text);

/// The standard base64 form of bytes (RFC 4648 alphabet, '=' padding, no
/// line breaks).
std::string Base64(std::string_view bytes);

/// Writes its text XML-escaped into `to`; a line ends with a line feed.
class XmlEscapeDest final : public TextDest {
 public:
  explicit XmlEscapeDest(TextDest& to) : to_(to) {}
  void Write(std::string_view text) override { to_.Write(XmlEscape(text)); }
  void LineEnd() override { to_.Write("\n"); }
  std::string_view PlainLineEnd() const override { return "\n"; }

 private:
  TextDest& to_;
};

/// Writes its text into `to` as one CDATA section, the same bytes as CData
/// of the whole text; a line ends with a line feed. The section opens when
/// the object is made and closes with Close.
class CDataDest final : public TextDest {
 public:
  explicit CDataDest(TextDest& to);
  void Write(std::string_view text) override;
  void LineEnd() override { Write("\n"); }
  std::string_view PlainLineEnd() const override { return "\n"; }
  void Close();

 private:
  TextDest& to_;
  std::string held_;  ///< up to two ']' that a '>' may follow
};

/// Writes the base64 form of its bytes into `to`, the same as Base64 of the
/// whole; a line ends with line_end (written as bytes). Close writes the
/// last group.
class Base64Dest final : public TextDest {
 public:
  Base64Dest(TextDest& to, std::string line_end) : to_(to), line_end_(std::move(line_end)) {}
  void Write(std::string_view bytes) override;
  void LineEnd() override { Write(line_end_); }
  std::string_view PlainLineEnd() const override { return line_end_; }
  void Close();

 private:
  TextDest& to_;
  std::string line_end_;
  std::string held_;  ///< the last one or two bytes of an incomplete group
};
