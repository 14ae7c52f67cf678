// One kestra make run of the identity corpus, run in process and fingerprinted; see make_run.h.
#include "identity/make_run.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "command/make_command.h"
#include "command/make_run.h"
#include "identity/sha256.h"

namespace fs = std::filesystem;

namespace {

// A blank or a quote makes an argument need quotes in a shell.
std::string ShellWord(const std::string& word) {
  if (!word.empty() && word.find_first_of(" '\"\\$*?") == std::string::npos) return word;
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::vector<IdentityItem> RunMakeCase(const MakeCase& run, std::vector<std::string>* texts) {
  const std::string dir = MakeTempFolder("make");
  const fs::path old_dir = fs::current_path();
  std::vector<IdentityItem> items;
  try {
    fs::current_path(dir);
    for (const auto& [name, bytes] : run.files_before) {
      if (fs::path(name).has_parent_path()) fs::create_directories(fs::path(name).parent_path());
      std::ofstream out(name, std::ios::binary);
      out << bytes;
    }
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    if (out == nullptr || err == nullptr) throw std::runtime_error("no temporary file");
    // Standard error taken as no terminal: the progress bar and its rates,
    // which depend on the clock, are not drawn.
    const int code = RunMakeCommand(run.args, out, err, false);
    const std::string result = "exit " + std::to_string(code) + "\nstandard output:\n" +
                               ReadBack(out) + "standard error:\n" + ReadBack(err);
    const std::string replay = DescribeMakeCase(run);
    items.push_back({run.name, Sha256Hex(result), replay});
    if (texts != nullptr) texts->push_back(result);
    fs::current_path(old_dir);
    for (auto& [name, bytes] : FilesUnder(dir)) {
      // An input file left as it was is the corpus's own, not the run's.
      bool input = false;
      for (const auto& before : run.files_before) input = input || before == NamedFile{name, bytes};
      if (input) continue;
      bytes = FingerprintBytes(name, std::move(bytes));
      items.push_back({run.name + "/" + name, Sha256Hex(bytes), replay});
      if (texts != nullptr) texts->push_back(std::move(bytes));
    }
  } catch (...) {
    std::error_code ec;
    fs::current_path(old_dir, ec);
    fs::remove_all(dir, ec);
    throw;
  }
  fs::remove_all(dir);
  return items;
}

std::string DescribeMakeCase(const MakeCase& run) {
  std::string text = "kestra make";
  for (const std::string& arg : run.args) text += " " + ShellWord(arg);
  text += "\n";
  for (const auto& [name, bytes] : run.files_before)
    text += "with the file " + name + ":\n" + bytes +
            (bytes.empty() || bytes.back() == '\n' ? "" : "\n");
  return text;
}
