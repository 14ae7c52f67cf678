#include "documents/inflated_format.h"

#include <fstream>
#include <mutex>
#include <system_error>
#include <utility>

#include "platform/child_process.h"
#include "platform/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// TEXFORMATS is a search path: a folder whose name held a separator or an
// expansion (: ; $ ! { } ~ ,) would be read as other folders, so only plain
// names are used.
bool PlainPathName(const std::string& path) {
  for (const char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '/' || c == '.' || c == '_' || c == '-' || c == '+';
    if (!plain) return false;
  }
  return !path.empty();
}

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

InflatedFormat::InflatedFormat(fs::path folder)
    : folder_(std::move(folder)), environment_{"TEXFORMATS=" + folder_.string()} {}

InflatedFormat::~InflatedFormat() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

std::unique_ptr<InflatedFormat> InflatedFormat::Make() {
  if (!ProgramInPath("pdflatex") || !ProgramInPath("kpsewhich") || !ProgramInPath("gzip"))
    return nullptr;
  std::string pattern;
  fs::path made = MakeTempFolder("kestra-format", pattern);
  if (made.empty()) return nullptr;
  // From here on the destructor removes the folder, whatever fails.
  std::unique_ptr<InflatedFormat> format(new InflatedFormat(std::move(made)));
  const fs::path& folder = format->folder_;
  if (!PlainPathName(folder.string())) return nullptr;

  // The format that pdflatex would load, found as pdflatex finds it.
  const ChildResult where =
      RunChild({"kpsewhich", "-engine=pdftex", "-progname=pdflatex", "pdflatex.fmt"},
               folder.string(), (folder / "where.txt").string(), 60);
  const fs::path original = FirstLine(folder / "where.txt");
  std::error_code error;
  if (!where.started || where.exit_code != 0 || !original.is_absolute() ||
      !fs::is_regular_file(original, error))
    return nullptr;
  // gzip fails on a format that is not compressed: nothing to gain then.
  // It writes nothing to its standard error when it ends well, so the file
  // holds the format alone.
  const ChildResult inflated = RunChild({"gzip", "-dcq", "--", original.string()}, folder.string(),
                                        (folder / "pdflatex.fmt").string(), 120);
  if (!inflated.started || inflated.exit_code != 0) return nullptr;
  // pdflatex loads the copy: a document without pages, from the copy alone
  // (a copy it cannot find would have kpathsea build the format anew, into
  // the system's folders: -no-mktex=fmt makes that an error).
  {
    std::ofstream check(folder / "check.tex");
    check << "\\documentclass{article}\n\\begin{document}\n\\end{document}\n";
    if (!check.flush()) return nullptr;
  }
  const ChildResult loads =
      RunChild({"pdflatex", "-no-mktex=fmt", "-interaction=nonstopmode", "-halt-on-error",
                "-no-shell-escape", "check.tex"},
               folder.string(), (folder / "check-run.txt").string(), 60, format->environment_);
  if (!loads.started || loads.exit_code != 0) return nullptr;
  for (const char* name : {"where.txt", "check.tex", "check.log", "check.aux", "check-run.txt"})
    fs::remove(folder / name, error);
  return format;
}

std::shared_ptr<const InflatedFormat> InflatedFormat::Find(bool make) {
  static std::mutex mutex;
  static std::weak_ptr<const InflatedFormat> shared;
  std::lock_guard<std::mutex> lock(mutex);
  if (std::shared_ptr<const InflatedFormat> held = shared.lock()) return held;
  if (!make) return nullptr;
  std::shared_ptr<const InflatedFormat> made = Make();
  shared = made;
  return made;
}

std::shared_ptr<const InflatedFormat> InflatedFormat::Share() { return Find(true); }
std::shared_ptr<const InflatedFormat> InflatedFormat::Held() { return Find(false); }

const std::vector<std::string>& PdflatexEnvironment(const InflatedFormat* format) {
  static const std::vector<std::string> kNone;
  return format != nullptr ? format->Environment() : kNone;
}
