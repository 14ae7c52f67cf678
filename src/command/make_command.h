// `kestra make`: a class set of exercises from the command line, each with
// its problem sheet and key (and whatever further formats are chosen), or the
// data set of a design file.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "command/roster.h"

/// Runs `kestra make` with the arguments after the word make. Help goes to
/// out, errors, the progress bar and the summary to err (bar and summary only
/// when err_is_terminal). Returns the exit code: 0 done, 2 a bad argument,
/// roster or design file (nothing written), 1 a failure while writing.
int RunMakeCommand(const std::vector<std::string>& args, std::FILE* out, std::FILE* err,
                   bool err_is_terminal);

/// The students of a class set as `kestra make` reads them: count_text
/// numbered ids (--count's text: a whole number from 1 to 100000) when it is
/// given, else the roster file roster, its ids in column id_column (empty:
/// the first). False with the command's message.
bool ClassSetStudents(const std::string* count_text, const std::string& roster,
                      const std::string& id_column, std::vector<RosterStudent>& students,
                      std::string& error);
