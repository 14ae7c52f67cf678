// Careful opening of output files: an existing file is replaced or extended
// only after the user has chosen to, and a file that cannot be opened is
// reported with its reason and another name is asked for.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_dest.h"

/// True when a file of that name can be opened for reading (it is opened and
/// closed again; no error is ever reported).
bool FileExists(const std::string& name);

/// Opens file for writing under name. A leading "+" appends to the file and a
/// following "!" overwrites it without asking ("+!" sets both; "!+" keeps the
/// "+" as part of the name). Otherwise, when the file exists, the user chooses
/// to Overwrite it, Append to it, Respecify the name or Quit the program (Q
/// ends the program with code 0). A "+" name that does not exist is created.
/// When the file cannot be opened, the reason is shown in one line and a new
/// name is asked for, with the same checks. True once the file is open; false
/// when the user leaves a new-name question (AskFileName), with no file
/// opened or changed.
/// A whole document (may_append false: a data file for another program, whose
/// second copy after the first would be no file of that kind) is never
/// appended to: "+" is part of its name and the question offers to Overwrite
/// it, Respecify the name or Quit.
/// A file whose name the program chose (one written beside another the user
/// named) is named in the question for a new name by for_file ("Enter new
/// output file name for data-long.csv, including extension: "), so that the
/// user knows which of the files the new name is for.
bool CarefulRewrite(TextFile& file, std::string name, bool may_append = true,
                    std::string_view for_file = {});

/// The line that tells what was written where, to be shown once the file is
/// closed: "Saved exercise.txt (214 lines)." ("... lines added)." for a file
/// appended to; "Saved data.sav." for one without lines), the name shortened
/// to keep the line within 79 columns.
std::string SavedFileMessage(const TextFile& file);

/// The same line for files written together, in their order: "Saved
/// sheet.tex (40 lines), key.tex (212 lines) and kestra.sty (318 lines).";
/// one file is told as by SavedFileMessage. When the names do not fit the
/// 79 columns whole with their line counts, the counts are left out, and
/// names still too long are shortened alike. Empty for no files.
std::string SavedFilesMessage(const std::vector<const TextFile*>& files);

/// Longest file name that can be typed.
inline constexpr size_t kMaxFileNameLength = 255;

/// Writes the prompt and reads a file name. Escape or an empty line leaves
/// the question (nullopt). A name longer than kMaxFileNameLength is refused
/// with a message and the prompt comes again, so that no file is ever made
/// under a name other than the one typed.
std::optional<std::string> AskFileName(std::string_view prompt);
