// Reading the files a user names on the command line (a roster, a secret, a
// design file): regular files of bounded size only, so that a FIFO, a device
// or a folder is refused at once instead of hanging or filling the memory.
#pragma once

#include <cstddef>
#include <string>

/// The largest roster, secret or design file read: 8 MiB.
constexpr size_t kMostInputFileBytes = size_t{8} << 20;

/// Reads the whole regular file at path into text. False with an error
/// "PATH: why" when it is not a regular file (a folder, a FIFO, a device), is
/// larger than kMostInputFileBytes, or cannot be opened ("cannot be read";
/// a failure while reading adds the system's reason). The file is opened without blocking and
/// checked through its open descriptor, so a FIFO never waits for a writer and a file swapped after
/// the check is never read.
bool ReadInputFile(const std::string& path, std::string& text, std::string& error);
