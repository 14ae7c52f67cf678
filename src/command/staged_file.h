// A file of a class set being written: a text destination on a file
// descriptor opened inside the staging folder, buffered, that keeps the
// system's reason for the first failure and gives it at the close.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text_dest.h"

class StagedFile final : public TextDest {
 public:
  /// Takes the descriptor (open for writing); lines end with line_end.
  StagedFile(int fd, std::string line_end);
  ~StagedFile() override;
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  void Write(std::string_view text) override;
  void LineEnd() override { Write(line_end_); }
  std::string_view PlainLineEnd() const override { return line_end_; }

  /// Writes what is buffered and closes: 0, or the errno of the first
  /// failure (EINTR when a stop signal came while it was written).
  int Close();

 private:
  void Flush();

  static constexpr size_t kBufferSize = size_t{64} << 10;
  int fd_;
  std::string line_end_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  int error_ = 0;
  bool fail_at_close_ = false;  ///< the failure a test asked for
  int fail_error_ = 0;
};

/// For tests of the writer's failures: the nth file opened from now on
/// (counted from 1) fails at its close with error_number, as a disk that
/// fills up would; 0 turns it off.
void FailStagedFileForTesting(int nth, int error_number);

/// A failure asked for by FailStagedFileForTesting is still to come: the
/// class set then opens its files in roster order on one thread, so that the
/// nth is the same file for every --jobs.
bool StagedFileFailureArmed();
