// A temporary folder of the program's own, for work that another program
// (pdflatex, gzip) does in files.
#pragma once

#include <filesystem>
#include <string>

/// Makes a new folder, open to this user alone, named prefix and six random
/// characters, in $TMPDIR (or /tmp when that is unset or empty). Returns its
/// path, or an empty path when it cannot be made; tried is then the name
/// that was tried, for the message.
std::filesystem::path MakeTempFolder(const std::string& prefix, std::string& tried);
