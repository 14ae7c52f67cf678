// Runs one `kestra make` invocation of the byte-identity corpus in process,
// in a fresh temporary folder with its input files (roster, secret, design
// file), and fingerprints what it produced: one item for the run (exit code,
// standard output and standard error) and one for every file in the folder
// afterwards.
#pragma once

#include <string>
#include <vector>

#include "identity/identity_item.h"
#include "identity/session_run.h"

/// One `kestra make` run: its arguments (after the word make) and the files
/// in the folder before it starts.
struct MakeCase {
  std::string name;
  std::vector<std::string> args;
  std::vector<NamedFile> files_before;
};

/// What the run produced, as manifest items: NAME for the run itself, then
/// NAME/PATH for every file, sorted by path. With contents, each item's
/// bytes are kept in texts, in the same order.
std::vector<IdentityItem> RunMakeCase(const MakeCase& run,
                                      std::vector<std::string>* texts = nullptr);

/// The run as a developer repeats it in a shell.
std::string DescribeMakeCase(const MakeCase& run);
