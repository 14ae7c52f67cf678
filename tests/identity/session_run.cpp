// One interactive session of the identity corpus, run and fingerprinted; see session_run.h.
#include "identity/session_run.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "command/design_file_reader.h"
#include "driver/kestra_main.h"
#include "driver/program_state.h"
#include "fuzz/key_fuzzer.h"
#include "identity/sha256.h"
#include "platform/scripted_console.h"
#include "settings/environment.h"

namespace fs = std::filesystem;

namespace {

// The scripted console that fingerprints every screen it shows: each time
// a key is read (ReadKey shows the screen first; the screen the user looks
// at while deciding on the key) and each time the program shows the screen
// without waiting for a key (the progress lines of a long computation).
class CapturingConsole : public ScriptedConsole {
 public:
  CapturingConsole(const std::string& keys, Sha256& sha, bool keep_screens)
      : ScriptedConsole(keys), sha_(sha), keep_screens_(keep_screens) {}

  uint64_t Frames() const { return frames_; }
  std::vector<std::string>& Screens() { return screens_; }

  void Present() override { Capture(); }
  // The end of the run: the screen it leaves is fingerprinted as a frame
  // too, since the user sees it as the program ends.
  void CaptureLast() { Capture(); }

 private:
  void Capture() {
    ++frames_;
    const ScreenModel& screen = Screen();
    std::string cells;
    std::string colours;
    cells.reserve(ScreenModel::kRows * ScreenModel::kCols);
    colours.reserve(ScreenModel::kRows * ScreenModel::kCols);
    for (int r = 1; r <= ScreenModel::kRows; ++r) {
      for (int c = 1; c <= ScreenModel::kCols; ++c) {
        cells += screen.At(c, r).ch;
        colours += static_cast<char>(screen.At(c, r).color);
      }
    }
    const std::string cursor{static_cast<char>(screen.WhereX()),
                             static_cast<char>(screen.WhereY())};
    sha_.Update("frame");
    sha_.Update(cells);
    sha_.Update(colours);
    sha_.Update(cursor);
    if (keep_screens_) screens_.push_back(ScreenText());
  }

  // The frame as a reader compares it: the cursor, the rows, and each row's
  // colours as one hexadecimal digit per cell where a row is not all white.
  std::string ScreenText() const {
    static constexpr char kHex[] = "0123456789abcdef";
    const ScreenModel& screen = Screen();
    std::string text = "frame " + std::to_string(frames_) + ", cursor at column " +
                       std::to_string(screen.WhereX()) + ", row " +
                       std::to_string(screen.WhereY()) + "\n";
    for (int r = 1; r <= ScreenModel::kRows; ++r) {
      std::string colours;
      bool all_white = true;
      for (int c = 1; c <= ScreenModel::kCols; ++c) {
        colours += kHex[screen.At(c, r).color & 15];
        all_white = all_white && screen.At(c, r).color == 15;
      }
      char number[8];
      std::snprintf(number, sizeof number, "%2d|", r);
      text += number + screen.Row(r) + "|\n";
      if (!all_white) text += "  c" + colours + "\n";
    }
    return text;
  }

  Sha256& sha_;
  bool keep_screens_;
  uint64_t frames_ = 0;
  std::vector<std::string> screens_;
};

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWhole(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// A temporary folder removed, with all in it, on the way out of a scope.
class RemovedOnExit {
 public:
  explicit RemovedOnExit(std::string dir) : dir_(std::move(dir)) {}
  ~RemovedOnExit() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  RemovedOnExit(const RemovedOnExit&) = delete;
  RemovedOnExit& operator=(const RemovedOnExit&) = delete;

 private:
  std::string dir_;
};

// The current folder for a scope, given back on the way out.
class InFolder {
 public:
  explicit InFolder(const std::string& dir) : old_(fs::current_path()) { fs::current_path(dir); }
  ~InFolder() {
    std::error_code ec;
    fs::current_path(old_, ec);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path old_;
};

}  // namespace

std::string MakeTempFolder(const std::string& tag) {
  std::string pattern =
      (fs::temp_directory_path() / ("kestra-identity-" + tag + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder " + pattern);
  return pattern;
}

std::vector<NamedFile> FilesUnder(const std::string& dir) {
  std::vector<NamedFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = fs::relative(entry.path(), dir).generic_string();
    files.emplace_back(name, ReadWhole(entry.path()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::string FingerprintBytes(const std::string& name, std::string bytes) {
  constexpr size_t kDate = 92, kStampBytes = 17;
  const bool sav = name.size() >= 4 && name.compare(name.size() - 4, 4, ".sav") == 0;
  if (sav && bytes.compare(0, 4, "$FL2") == 0 && bytes.size() >= kDate + kStampBytes)
    bytes.replace(kDate, kStampBytes, kStampBytes, ' ');
  return bytes;
}

SessionRecord RunSessionCase(const SessionCase& session, bool keep_screens) {
  ResetProgramState();
  const std::string dir = MakeTempFolder("session");
  const RemovedOnExit removed(dir);
  SessionRecord record;
  {
    InFolder in_folder(dir);
    fs::create_directory("record");
    for (const auto& [name, bytes] : session.files_before) WriteWhole(name, bytes);
    std::optional<DesignSettings> design;
    if (session.design_file) {
      WriteWhole("design.toml", *session.design_file);
      design.emplace();
      std::string why;
      if (!LoadDesignFile("design.toml", *design, why))
        throw std::runtime_error(session.name + ": the design file cannot be read: " + why);
    }

    Sha256 sha;
    CapturingConsole console(session.keys, sha, keep_screens);
    // Output that goes on this long without a key read is a runaway loop.
    console.SetRunawayLimit(5'000'000);
    SetConsole(&console);
    Env = EnvironmentSettings{};
    Env.Seeds = session.seeds;
    Env.RecordDir = (fs::path(dir) / "record").string();
    RunResult result;
    try {
      result = RunKestra(session.args, session.kestra_env ? session.kestra_env->c_str() : nullptr,
                         design ? &*design : nullptr);
    } catch (const ScriptRunaway& r) {
      result = {-1, false, "runaway output: " + std::to_string(r.writes) + " writes without a key"};
    } catch (const std::exception& e) {
      result = {-1, false, std::string("exception: ") + e.what()};
    }
    console.CaptureLast();
    SetConsole(nullptr);

    record.frames = console.Frames();
    record.code = result.code;
    record.keep_screen = result.keep_screen;
    record.message = result.message;
    record.keys_read = console.KeysRead();
    record.keys_left = console.KeysLeft();
    record.screens = std::move(console.Screens());
    sha.Update("end " + std::to_string(record.code) + " " + (record.keep_screen ? "1" : "0") + " " +
               std::to_string(record.keys_read) + "\n" + record.message + "\n");
    for (auto& [name, bytes] : FilesUnder(dir)) {
      bytes = FingerprintBytes(name, std::move(bytes));
      sha.Update("file " + name + " " + std::to_string(bytes.size()) + "\n");
      sha.Update(bytes);
      record.files.emplace_back(name, std::move(bytes));
    }
    record.hash = sha.Hex();
  }
  return record;
}

std::string DescribeSessionCase(const SessionCase& session) {
  std::string text = "keys: " + DescribeKeys(session.keys) + "\n";
  text += "KESTRA_SEED=" + std::to_string(session.seeds[0]) + "," +
          std::to_string(session.seeds[1]) + "," + std::to_string(session.seeds[2]);
  if (session.kestra_env) text += "  KESTRA='" + *session.kestra_env + "'";
  if (!session.args.empty()) {
    text += "  arguments:";
    for (const std::string& arg : session.args) text += " '" + arg + "'";
  }
  text += "\n";
  if (session.design_file) text += "--design design.toml:\n" + *session.design_file;
  for (const auto& file : session.files_before)
    text += "file before the session: " + file.first + " (" + std::to_string(file.second.size()) +
            " bytes)\n";
  return text;
}
