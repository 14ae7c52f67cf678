// pdflatex's format, inflated once for the many runs of a class set.
//
// A pdflatex run begins by loading its format, the LaTeX kernel dumped into
// pdflatex.fmt, which TeX Live keeps gzip-compressed (here 6.5 MB that
// inflate to 18 MB). For a one-page sheet that inflating is most of the run:
// 70 of the 180 ms a key takes here. TeX reads its format through zlib,
// which takes a file that is not compressed as it stands, so a class set
// that runs pdflatex hundreds of times inflates the format once into a
// temporary folder and points its runs at that copy (TEXFORMATS). The
// engine and the format are the same, so every PDF is the same to the byte.
//
// Anything that goes wrong on the way (no kpsewhich, a format that is not
// compressed, a full disk, a copy that pdflatex does not load) leaves no
// copy: the runs then load pdflatex's own format, as before.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class InflatedFormat {
 public:
  /// The copy that the runs of this process share while someone holds it:
  /// the first caller makes it, and the folder goes when the last holder
  /// lets it go. Null when no copy could be made. Safe on any thread.
  static std::shared_ptr<const InflatedFormat> Share();
  /// The copy that someone holds now, or null; never makes one.
  static std::shared_ptr<const InflatedFormat> Held();

  ~InflatedFormat();
  InflatedFormat(const InflatedFormat&) = delete;
  InflatedFormat& operator=(const InflatedFormat&) = delete;

  /// What pdflatex's environment needs to load the copy (RunChild's
  /// environment).
  const std::vector<std::string>& Environment() const { return environment_; }
  /// The folder that holds the copy, pdflatex.fmt.
  const std::filesystem::path& Folder() const { return folder_; }

 private:
  explicit InflatedFormat(std::filesystem::path folder);
  static std::unique_ptr<InflatedFormat> Make();
  static std::shared_ptr<const InflatedFormat> Find(bool make);

  std::filesystem::path folder_;
  std::vector<std::string> environment_;
};

/// The environment of a pdflatex run with format (none: pdflatex's own).
const std::vector<std::string>& PdflatexEnvironment(const InflatedFormat* format);
