// Text destinations: every report writes through one of these, with two
// operations, write text and end the line. The console is one, a text file
// (line end CR LF) another, a string a third; the paged screen
// (screen/paging.h) stands on the console and pauses in its own line end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

class TextDest {
 public:
  virtual ~TextDest() = default;
  virtual void Write(std::string_view text) = 0;
  virtual void LineEnd() = 0;
  /// Announces a block of that many lines that should not be split by a
  /// page pause; only the paged screen acts on it.
  virtual void KeepTogether(int /*lines*/) {}
  /// Writes text and ends the line (a destination may do both at once).
  virtual void WriteLn(std::string_view text) {
    Write(text);
    LineEnd();
  }
  /// The characters that end a line here, where ending a line is nothing
  /// more than writing them (a file, a string); empty where it is more (the
  /// screen counts its rows and pauses).
  virtual std::string_view PlainLineEnd() const { return {}; }
  /// Whole lines at once, each ended by PlainLineEnd(): `lines` of them.
  virtual void WriteLines(std::string_view text, int64_t /*lines*/) { Write(text); }
};

/// The console as a destination (line end: the console's CR LF), without
/// paging.
class ConsoleDest final : public TextDest {
 public:
  void Write(std::string_view text) override;
  void LineEnd() override;
};

/// The one console destination.
ConsoleDest& ScreenDest();

/// A text file with CR LF line ends. Failures are reported to the caller,
/// never by ending the program: Open and Close return false and leave the
/// reason in Error(); a write that fails is remembered and reported by Close.
class TextFile final : public TextDest {
 public:
  enum class Mode { kRewrite, kAppend };

  TextFile() = default;
  ~TextFile() override;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  bool Open(const std::string& name, Mode mode);
  /// Flushes and closes; false if any write or the close failed.
  bool Close();
  bool IsOpen() const { return file_ != nullptr; }
  /// Pushes buffered text to the file now.
  void Flush();
  const std::string& Error() const { return error_; }
  const std::string& Name() const { return name_; }
  /// Lines ended since the file was opened (kept after Close).
  size_t LinesWritten() const { return lines_; }
  /// The file was opened to append to it.
  bool Appending() const { return appending_; }
  /// True while open when name is this very file on disk, by whatever name.
  bool IsSameFile(const std::string& name) const;

  void Write(std::string_view text) override;
  void LineEnd() override;
  void WriteLn(std::string_view text) override;
  std::string_view PlainLineEnd() const override { return "\r\n"; }
  void WriteLines(std::string_view text, int64_t lines) override;

 private:
  void NoteFailure();
  /// Hands the buffered text to the file.
  void FlushBuffer();
  void WriteThrough(const char* data, size_t size);

#ifdef __EMSCRIPTEN__
  // The browser's memory is taken whole when allocated.
  static constexpr size_t kBufferSize = size_t{1} << 16;
#else
  static constexpr size_t kBufferSize = size_t{1} << 22;
#endif
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;  ///< text not yet handed to the file
  size_t used_ = 0;
  std::string name_;
  std::string error_;
  bool failed_ = false;
  size_t lines_ = 0;
  bool appending_ = false;
};

/// A destination that collects the text in a string, for a document that
/// embeds a report (a report inside a quiz question or a LaTeX document).
class StringDest final : public TextDest {
 public:
  /// Lines end with line_end (a line feed unless told otherwise).
  explicit StringDest(std::string line_end = "\n") : line_end_(std::move(line_end)) {}
  void Write(std::string_view text) override { text_.append(text); }
  void LineEnd() override { text_.append(line_end_); }
  std::string_view PlainLineEnd() const override { return line_end_; }
  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string line_end_;
  std::string text_;
};

/// Writes text made with line feeds line by line, each line ended by the
/// destination's line end; a last piece without a line feed stays open.
void WriteLinesOf(TextDest& dest, std::string_view text);

/// True when a file of that name can be opened for reading.
bool FileCanBeRead(const std::string& name);
