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
  // The text is gathered in the file's own buffer and handed over in large
  // pieces: a report of a large design is megabytes in short writes, and
  // the system takes them several times faster in pieces of megabytes. The
  // system gives the buffer memory only as far as text fills it, so a short
  // file costs no more than before.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  if (buffer_ == nullptr) buffer_ = std::unique_ptr<char[]>(new char[kBufferSize]);
  used_ = 0;
  return true;
}

void TextFile::NoteFailure() {
  if (!failed_) {
    failed_ = true;
    error_ = std::strerror(errno != 0 ? errno : EIO);
  }
}

void TextFile::WriteThrough(const char* data, size_t size) {
  errno = 0;
  if (std::fwrite(data, 1, size, file_) != size) NoteFailure();
}

void TextFile::FlushBuffer() {
  if (used_ == 0) return;
  WriteThrough(buffer_.get(), used_);
  used_ = 0;
}

void TextFile::Write(std::string_view text) {
  if (file_ == nullptr || text.empty()) return;
  if (text.size() > kBufferSize - used_) {
    FlushBuffer();
    if (text.size() >= kBufferSize) {
      WriteThrough(text.data(), text.size());
      return;
    }
  }
  std::memcpy(buffer_.get() + used_, text.data(), text.size());
  used_ += text.size();
}

void TextFile::LineEnd() {
  if (file_ != nullptr) ++lines_;
  Write("\r\n");
}

void TextFile::WriteLines(std::string_view text, int64_t lines) {
  if (file_ == nullptr) return;
  // A large block goes to the file as it stands, after what is buffered.
  if (text.size() >= kBufferSize / 16) {
    FlushBuffer();
    WriteThrough(text.data(), text.size());
  } else {
    Write(text);
  }
  lines_ += static_cast<size_t>(lines);
}

void TextFile::WriteLn(std::string_view text) {
  if (file_ == nullptr) return;
  // The line and its end in one piece where the buffer has room for both.
  if (text.size() + 2 <= kBufferSize - used_) {
    char* out = buffer_.get() + used_;
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\r';
    out[text.size() + 1] = '\n';
    used_ += text.size() + 2;
    ++lines_;
    return;
  }
  Write(text);
  LineEnd();
}

void TextFile::Flush() {
  if (file_ == nullptr) return;
  FlushBuffer();
  errno = 0;
  if (std::fflush(file_) != 0) NoteFailure();
}

bool TextFile::Close() {
  if (file_ == nullptr) return !failed_;
  FlushBuffer();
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

void WriteLinesOf(TextDest& dest, std::string_view text) {
  size_t from = 0;
  while (from < text.size()) {
    const size_t end = text.find('\n', from);
    if (end == std::string_view::npos) {
      dest.Write(text.substr(from));
      return;
    }
    dest.WriteLn(text.substr(from, end - from));
    from = end + 1;
  }
}
