// A student's id as LaTeX text that pdflatex sets in the T1 Latin Modern
// fonts: every letter with its accents written as LaTeX accent commands.
#pragma once

#include <string>
#include <string_view>

/// The id as LaTeX text, for an id with a character outside ASCII: each
/// character is split into its base letter and combining accents (its
/// canonical decomposition) and written as accent commands around the base
/// ("é" as \'{e}, "ễ" as \~{\^{e}}), a letter without decomposition by its
/// LaTeX command (\ss{}, \o{}, \L{}, \TH{}, ...). Bases are ASCII letters and
/// digits and those letters; accents are the ones LaTeX's T1 encoding sets
/// (grave, acute, circumflex, tilde, macron, breve, dot above and below,
/// diaeresis, ring, double acute, caron, cedilla, ogonek, comma and macron
/// below). Empty when the id is ASCII (the documents write it as they always
/// have), and empty with *unsettable set to the first character that cannot
/// be set this way (a Cyrillic or a CJK letter, say).
std::string LatexIdText(std::string_view id, char32_t* unsettable);

/// A student's name as LaTeX text: the letters as LatexIdText writes them,
/// the blank as a blank, LaTeX's special characters and the ASCII signs
/// that the old text encoding draws wrongly as text commands (\&, \%,
/// \textbackslash{}, \textless{}, ...), the typographic apostrophe and quotes
/// and the dashes as LaTeX's own forms. *needs_t1 is set when the text needs
/// the T1 encoding and the Latin Modern fonts (an accented letter, or a sign
/// only T1 has). Empty with *unsettable set to the first character that
/// cannot be set (a letter of another script, an emoji, ...).
std::string LatexNameText(std::string_view name, bool* needs_t1, char32_t* unsettable);
