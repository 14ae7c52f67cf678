// Reading an input file through one descriptor opened without blocking.
#include "command/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// What a file that is not a regular file is, for the message.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a FIFO (a pipe), not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

std::string TooLarge(const std::string& path) {
  return path + ": is larger than " + std::to_string(kMostInputFileBytes >> 20) +
         " MB, more than a roster, secret or design file can hold";
}

}  // namespace

bool ReadInputFile(const std::string& path, std::string& text, std::string& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = path + ": cannot be read";
    return false;
  }
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0;
  if (!ok) {
    error = path + ": cannot be read (" + std::strerror(errno) + ")";
  } else if (!S_ISREG(info.st_mode)) {
    error = path + ": " + KindOf(info.st_mode);
    ok = false;
  } else if (static_cast<unsigned long long>(info.st_size) > kMostInputFileBytes) {
    error = TooLarge(path);
    ok = false;
  }
  // Read at most one byte past the limit: a file that grew after the check
  // is refused as too large, never read whole.
  text.clear();
  while (ok) {
    char buffer[65536];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path + ": cannot be read (" + std::strerror(errno) + ")";
      ok = false;
    } else if (n == 0) {
      break;
    } else if (text.size() + static_cast<size_t>(n) > kMostInputFileBytes) {
      error = TooLarge(path);
      ok = false;
    } else {
      text.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  if (!ok) text.clear();
  return ok;
}
