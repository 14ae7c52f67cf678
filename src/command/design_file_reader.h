// Reading a design file (TOML, see documents/design_file.h) with toml++:
// every error names the file, the line and what is wrong.
#pragma once

#include <string>
#include <string_view>

#include "documents/design_file.h"

/// Parses the text of a design file named source into settings: the keys within,
/// between, subjects, levels (exactly one per factor), options, decimals and
/// the table estimates (each term an array of 16-bit integers or
/// { random = MAX } with MAX in 0..32766). The design is checked as the
/// design and levels dialogs check it. False with "source:LINE: what" (or
/// "source: what" where no line applies) otherwise.
bool ParseDesignText(std::string_view text, const std::string& source, DesignSettings& settings,
                     std::string& error);

/// Reads and parses the design file at path (ParseDesignText).
bool ReadDesignFile(const std::string& path, DesignSettings& settings, std::string& error);

/// Reads a design file for a run of the interactive program: ReadDesignFile,
/// then the model of its design is built to match its estimates to the term
/// table (MatchEstimates). False with the error text.
bool LoadDesignFile(const std::string& path, DesignSettings& settings, std::string& error);

/// With model built for the settings' design: puts the settings' estimates in
/// term-table order, checking that every term of the model is given once
/// with its number of values and that no other term is named. Returns the
/// error text ("source:LINE: ...") or empty.
std::string MatchEstimates(const ModelState& model, DesignSettings& settings,
                           const std::string& source);
