// Text pieces of XML and HTML documents: escaping of text and attribute
// values, CDATA sections that hold any text, and base64 for embedded files.
#pragma once

#include <string>
#include <string_view>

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
