#include "platform/text_dest.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/console.h"

void ConsoleDest::Write(std::string_view text) { Con().Write(text); }
void ConsoleDest::LineEnd() { Con().LineEnd(); }

ConsoleDest& ScreenDest() {
  static ConsoleDest dest;
  return dest;
}

TextFile::~TextFile() { Close(); }

bool TextFile::Open(const std::string& name, Mode mode) {
  Close();
  error_.clear();
  failed_ = false;
  lines_ = 0;
  appending_ = mode == Mode::kAppend;
  name_ = name;
  if (name.empty()) {
    error_ = "no file name given";
    return false;
  }
  errno = 0;
  file_ = std::fopen(name.c_str(), mode == Mode::kAppend ? "ab" : "wb");
  if (file_ == nullptr) {
    error_ = std::strerror(errno != 0 ? errno : EIO);
    return false;
  }
  return true;
}

void TextFile::NoteFailure() {
  if (!failed_) {
    failed_ = true;
    error_ = std::strerror(errno != 0 ? errno : EIO);
  }
}

void TextFile::Write(std::string_view text) {
  if (file_ == nullptr || text.empty()) return;
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) NoteFailure();
}

void TextFile::LineEnd() {
  if (file_ != nullptr) ++lines_;
  Write("\r\n");
}

void TextFile::Flush() {
  if (file_ == nullptr) return;
  errno = 0;
  if (std::fflush(file_) != 0) NoteFailure();
}

bool TextFile::Close() {
  if (file_ == nullptr) return !failed_;
  errno = 0;
  if (std::fflush(file_) != 0) NoteFailure();
  if (std::fclose(file_) != 0) NoteFailure();
  file_ = nullptr;
  return !failed_;
}

bool TextFile::IsSameFile(const std::string& name) const {
  if (file_ == nullptr) return false;
  struct stat mine {};
  struct stat other {};
  if (::fstat(fileno(file_), &mine) != 0 || ::stat(name.c_str(), &other) != 0) return false;
  return mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
}

bool FileCanBeRead(const std::string& name) {
  std::FILE* f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}
