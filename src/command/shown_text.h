// Outside text (ids, file names, option values, a parser's words) made safe
// to print in a one-line message on a terminal.
#pragma once

#include <string>
#include <string_view>

/// text with everything a terminal would not show as itself written as an
/// escape: control bytes as \n, \r, \t or \xNN (a NUL too, so a message never
/// stops at one), bytes that are not UTF-8 as \xNN, and control, format,
/// bidirectional, line and paragraph separator, private, unassigned and
/// default-ignorable characters (a zero-width space, a Hangul filler) as
/// <U+XXXX>.
/// Line feeds are kept when keep_line_feeds is set.
std::string ShownText(std::string_view text, bool keep_line_feeds = false);

/// A character's code point as U+XXXX (four hex digits or more).
std::string CodePointText(char32_t c);

/// True for a character that a terminal shows as nothing (the
/// default-ignorable ones), moves the text for, or shows as a box: control,
/// format, line and paragraph separator, private use, surrogate and
/// unassigned characters. ShownText writes these as <U+XXXX>.
bool Unshown(char32_t c);
