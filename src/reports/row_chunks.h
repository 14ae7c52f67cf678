// Reports of many independent rows (the data decomposition of a large
// design is tens of megabytes) written in order while the rows after them
// are formed on other cores: the rows are cut into chunks, each chunk's
// lines are formed into a collector of its own by a worker, and the chunks
// are handed to the destination one after the other, line by line, exactly
// as if the rows had been written there directly. The paged screen and small
// reports take the rows straight, on the calling thread; so does a build
// without threads (the browser page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_dest.h"

/// A destination that keeps the lines written to it, to be written to
/// another destination later, unchanged. Made for a destination whose line
/// end is plain characters (TextDest::PlainLineEnd), it ends its lines with
/// those and hands them over in one piece; otherwise line by line.
class LineCollector final : public TextDest {
 public:
  explicit LineCollector(std::string_view plain_line_end = {}) : line_end_(plain_line_end) {}
  void Write(std::string_view text) override { text_.append(text); }
  void LineEnd() override {
    if (line_end_.empty()) {
      ends_.push_back(text_.size());
    } else {
      text_.append(line_end_);
    }
    ++lines_;
  }
  void WriteLn(std::string_view text) override {
    text_.append(text);
    LineEnd();
  }
  void Reserve(size_t bytes) { text_.reserve(bytes); }
  /// Empty again, keeping its storage for the next chunk.
  void Clear() {
    text_.clear();
    ends_.clear();
    lines_ = 0;
  }
  /// The lines to dest (the destination the collector was made for), then
  /// text not yet ended.
  void WriteTo(TextDest& dest) const;

 private:
  std::string line_end_;
  std::string text_;
  std::vector<size_t> ends_;  ///< the end of each line in text_, without a plain line end
  int64_t lines_ = 0;
};

/// Writes rows first..last to dest. form(out, from, to) writes rows
/// from..to (in order) to out and may be called on several threads at once
/// for different rows: it must only read what it was given, through const
/// references captured on the calling thread (the exercise or its model
/// state). With paged, or when
/// the rows are few (rows x row_bytes, the size of a row's text, below a few
/// megabytes), the rows go straight to dest; otherwise in chunks of about a
/// megabyte formed ahead by workers.
void WriteRowsInOrder(TextDest& dest, bool paged, int first, int last, size_t row_bytes,
                      const std::function<void(TextDest& out, int from, int to)>& form);
