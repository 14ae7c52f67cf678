/*
 * Collects text in a buffer and writes it to the descriptor when the buffer is full and once more
 * at the close. The first error is kept and turns later writes into nothing, so a caller may wait
 * for Close to learn of it. Close must be called, as the destructor closes the descriptor without
 * flushing.
 */
#include "command/staged_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/stop_signals.h"

namespace {

int files_until_failure = 0;
int failure_error = 0;

}  // namespace

void FailStagedFileForTesting(int nth, int error_number) {
  files_until_failure = nth;
  failure_error = error_number;
}

bool StagedFileFailureArmed() { return files_until_failure > 0; }

StagedFile::StagedFile(int fd, std::string line_end)
    : fd_(fd), line_end_(std::move(line_end)), buffer_(new char[kBufferSize]) {
  // Armed with 3, two constructions count down to 1; the third reaches 0 and is marked.
  if (files_until_failure > 0 && --files_until_failure == 0) {
    fail_at_close_ = true;
    fail_error_ = failure_error;
  }
}

StagedFile::~StagedFile() {
  if (fd_ >= 0) close(fd_);
}

void StagedFile::Flush() {
  const char* data = buffer_.get();
  size_t left = used_;
  used_ = 0;
  // A stop signal ends a long document at the next buffer.
  if (error_ == 0 && StopSignal() != 0) error_ = EINTR;
  while (error_ == 0 && left > 0) {
    const ssize_t n = ::write(fd_, data, left);
    if (n < 0) {
      if (errno == EINTR && StopSignal() == 0) continue;
      error_ = errno;
    } else {
      data += n;
      left -= static_cast<size_t>(n);
    }
  }
}

void StagedFile::Write(std::string_view text) {
  if (error_ != 0) return;
  while (!text.empty()) {
    const size_t n = std::min(text.size(), kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
    if (used_ == kBufferSize) Flush();
  }
}

int StagedFile::Close() {
  if (fd_ < 0) return error_;
  Flush();
  if (close(fd_) != 0 && error_ == 0) error_ = errno;
  // Cleared even when close failed, so that the destructor never closes a number that may belong
  // to another file by then.
  fd_ = -1;
  if (error_ == 0 && fail_at_close_) error_ = fail_error_;
  return error_;
}
