// Files for tests of the file-writing dialogs: a private folder per test and
// whole-file reads, plus a text destination that collects what is written.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/text_dest.h"

// In a namespace of their own, so that other test helpers of the same name
// cannot clash with these in the one test binary.
namespace test_files {

/// A fresh folder that is the current folder while the test runs, removed
/// with everything in it when the test ends. Names in it are given relative
/// to it and so stay short: a name typed in a screen test fits on one row
/// wherever the tests are run from.
class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("KESTRA_TEST_TMP");
    std::filesystem::path root =
        base != nullptr ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(root);
    std::string pattern = (root / "kestra-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    if (!path_.empty()) {
      old_dir_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~TempDir() {
    std::error_code ec;
    if (!old_dir_.empty()) std::filesystem::current_path(old_dir_, ec);
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool Ok() const { return !path_.empty(); }
  std::string Path(const std::string& name) const { return name.empty() ? "." : name; }
  /// The folder's absolute name.
  const std::string& Absolute() const { return path_; }

 private:
  std::string path_;
  std::filesystem::path old_dir_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

/// Collects text with CR LF line ends, as a text file would hold it.
class CrLfTextDest final : public TextDest {
 public:
  void Write(std::string_view text) override { text_ += text; }
  void LineEnd() override { text_ += "\r\n"; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace test_files

using test_files::CrLfTextDest;
using test_files::ReadFile;
using test_files::TempDir;
using test_files::WriteFile;
