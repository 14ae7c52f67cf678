/*
 * Drives the whole program with random but plausible keystrokes and records what goes wrong. A
 * 64-bit seed is turned into a key script, which is played through a scripted console in a
 * temporary folder made for that session. Each session starts by resetting the program state and
 * replacing the global settings, because both are shared by the sessions of one process. Exit
 * codes, runaway output, exceptions, cursor moves off the screen and line ends of the files left
 * behind are checked, and problems are added to the caller's statistics together with the seed and
 * the screen text.
 */
#include "fuzz/key_fuzzer.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "driver/kestra_main.h"
#include "driver/program_state.h"
#include "platform/console.h"
#include "platform/scripted_console.h"
#include "settings/environment.h"

namespace fs = std::filesystem;

namespace {

// Keys that make sense somewhere in the program, so that sessions reach the
// deep dialogs instead of bouncing off the first prompt.
class ScriptMaker {
 public:
  // The generator's only source is this seed, so a build yields the same script for the same seed.
  // Adding, removing or reordering draws changes the script that an already reported seed stands
  // for.
  explicit ScriptMaker(uint64_t seed) : rng_(seed) {}

  std::string Make() {
    std::string s;
    // Mostly a real mode; sometimes anything.
    const int mode = Pick(10);
    // Half of the scripts start with "s", four in ten with "t", and the rest with one arbitrary
    // byte.
    s += mode < 5 ? "s" : mode < 9 ? "t" : Random(1);
    const int pieces = 20 + Pick(300);
    for (int i = 0; i < pieces; ++i) s += Piece();
    return s;
  }

 private:
  // Both bounds are inclusive, so the result lies in 0..n-1 and n must be at least 1.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::string Random(int count) {
    std::string s;
    // No path separators: a typed file name must stay inside the session folder.
    for (int i = 0; i < count; ++i) {
      char c = static_cast<char>(Pick(256));
      s.push_back(c == '/' ? '_' : c);
    }
    return s;
  }

  // A number as a user might type it, pushed toward the limits.
  std::string Number() {
    // Cases 0 to 7 take one chance in twelve each; the default takes the other four, so a third of
    // the numbers are 2 to 5. 40000 lies above the 16-bit maximum of 32767, which is tried as
    // well.
    switch (Pick(12)) {
      case 0:
        return "0";
      case 1:
        return "1";
      case 2:
        return "-" + std::to_string(1 + Pick(5));
      case 3:
        return std::to_string(10 + Pick(40));
      case 4:
        return std::to_string(100 + Pick(2000));
      case 5:
        return "40000";
      case 6:
        return "32767";
      case 7:
        return "x" + std::to_string(Pick(9));
      default:
        return std::to_string(2 + Pick(4));
    }
  }

  std::string End() { return Pick(4) == 0 ? " " : "\r"; }

  std::string Extended() {
    static constexpr int kCodes[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68,  71,
                                     72, 73, 75, 77, 79, 80, 81, 82, 83, 133, 134};
    // The initializer list keeps the leading NUL, which a string literal would treat as its end.
    // Pick's argument must equal the length of the table, here 22; codes 133 and 134 may turn
    // negative as char and are read back as unsigned in DescribeKeys.
    return std::string{'\0', static_cast<char>(kCodes[Pick(22)])};
  }

  std::string FileName() {
    static const char* kNames[] = {"out.txt",  "+out.txt",          "!out.txt", "!+out.txt",
                                   "data.txt", "missing/dir/f.txt", "",         "report.tex",
                                   "+new.txt", "/dev/full"};
    return kNames[Pick(10)];
  }

  std::string Piece() {
    // Repeated labels act as weights: Ctrl-Q comes up in 3 of 24 draws, while the default stands
    // for the single value 23.
    switch (Pick(24)) {
      case 0:
      case 1:
      case 2:
        return "\x11";
      case 3:
        return std::string(1, "wbsWBS"[Pick(6)]) + Number() + End();
      case 4:
      case 5: {
        // Small designs mostly; sometimes many factors with one subject.
        if (Pick(3) == 0)
          return "w" + std::to_string(Pick(8)) + "\rb" + std::to_string(Pick(4)) + "\rs1\r";
        return "w" + std::to_string(Pick(3)) + "\rb" + std::to_string(Pick(3)) + "\rs" +
               std::to_string(1 + Pick(4)) + "\r";
      }
      case 6:
        return std::string(1, static_cast<char>('a' + Pick(12))) + Number() + End();
      case 7:
      case 8:
        return std::string(1, "PSFRCAMEDTNIOpsfrcamedtnio"[Pick(26)]);
      case 9:
        return std::string(1, static_cast<char>('0' + Pick(10)));
      case 10:
        return std::string(1, "=CNPcnp"[Pick(7)]);
      case 11:
        return FileName() + "\r";
      case 12:
        return std::string(1, "aorAOR"[Pick(6)]);
      case 13:
        return " ";
      case 14:
        return "\r";
      case 15:
        return "\x1b";
      case 16:
        return Pick(2) == 0 ? "\b" : "\x7f";
      case 17:
        return Extended();
      case 18:
        return std::string(1, static_cast<char>(1 + Pick(31)));
      case 19:
        return std::string(1, "yn1234YN"[Pick(8)]);
      case 20:
        return "note " + std::to_string(Pick(100)) + "\r";
      case 21:
        return "m" + std::string(1, "1234"[Pick(4)]) + "\r";  // a Maximum
      case 22:
        return std::string(1, "tw"[Pick(2)]) + FileName() + "\r";
      default:
        return Random(1 + Pick(3));
    }
  }

  std::mt19937_64 rng_;
};

// Every line end of a written file must be CR LF.
bool HasOnlyCrLf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  for (size_t i = 0; i < text.size(); ++i) {
    // Only LF is looked for, so an empty file passes and so does a CR standing alone.
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

}  // namespace

std::string FuzzKeyScript(uint64_t seed) { return ScriptMaker(seed).Make(); }

// Renders a script as printable text for reports. A NUL and the byte after it form one key, shown
// as "<Home>", or as "<#200>" when the code has no name; a NUL at the very end has no partner and
// becomes "^@".
std::string DescribeKeys(const std::string& script) {
  static constexpr struct {
    int code;
    const char* name;
  } kNames[] = {{dos_key::kHome, "Home"}, {dos_key::kUp, "Up"},       {dos_key::kPgUp, "PgUp"},
                {dos_key::kLeft, "Left"}, {dos_key::kRight, "Right"}, {dos_key::kEnd, "End"},
                {dos_key::kDown, "Down"}, {dos_key::kPgDn, "PgDn"},   {dos_key::kIns, "Ins"},
                {dos_key::kDel, "Del"},   {dos_key::kF11, "F11"},     {dos_key::kF12, "F12"}};
  std::string text;
  for (size_t i = 0; i < script.size(); ++i) {
    const auto c = static_cast<unsigned char>(script[i]);
    if (c == 0 && i + 1 < script.size()) {
      const auto code = static_cast<unsigned char>(script[++i]);
      std::string name;
      if (code >= dos_key::kF1 && code <= dos_key::kF10) {
        name = "F" + std::to_string(code - dos_key::kF1 + 1);
      }
      for (const auto& k : kNames) {
        if (k.code == code) name = k.name;
      }
      text += "<" + (name.empty() ? "#" + std::to_string(code) : name) + ">";
    } else if (c == '\\') {
      // Doubled so that a typed backslash can't be mistaken for the start of a "\x" byte.
      text += "\\\\";
    } else if (c < 32) {
      text += '^';
      // Adding 64 gives the usual caret letter: 17 becomes "^Q" and 27 becomes "^[".
      text += static_cast<char>(c + 64);
    } else if (c == 127) {
      text += "^?";
    } else if (c > 127) {
      static constexpr char kHex[] = "0123456789abcdef";
      text += "\\x";
      // High half first, then low: byte 200 is written "\xc8".
      text += kHex[c >> 4];
      text += kHex[c & 15];
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

void RunFuzzSession(uint64_t seed, FuzzStats& stats) {
  RunKeySession(FuzzKeyScript(seed), seed, stats);
}

// The seed doesn't produce the keys here, but it still sets the program's first random seed, names
// the folder and labels the findings. To replay a script, shortened or not, pass the seed it was
// found with.
void RunKeySession(const std::string& keys, uint64_t seed, FuzzStats& stats) {
  ResetProgramState();
  const fs::path old_dir = fs::current_path();
  const fs::path dir = fs::temp_directory_path() /
                       ("kestra-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(seed));
  // The process id keeps concurrent runs apart; clearing the folder first removes leftovers under
  // the same name, which would otherwise be scanned as this session's files.
  fs::remove_all(dir);
  fs::create_directories(dir / "record");
  // Relative file names typed by the script now land in the session folder, where the scan below
  // finds them.
  fs::current_path(dir);

  ScriptedConsole console(keys);
  // Output that goes on this long without reading a key is a runaway loop.
  console.SetRunawayLimit(5'000'000);
  SetConsole(&console);
  Env = EnvironmentSettings{};
  // The remainder keeps the first seed within 0..29999; session seed 30005 gives 5, 7, 11.
  Env.Seeds = std::array<int, 3>{static_cast<int>(seed % 30000), 7, 11};
  Env.RecordDir = (dir / "record").string();

  auto finding = [&](const std::string& what) {
    stats.findings.push_back({seed, what, console.Text()});
  };
  try {
    RunResult result = RunKestra({}, nullptr);
    const bool out_of_keys = console.KeysLeft() == 0;
    // A random script usually runs dry at some prompt, which ends the run with code 1, so that is
    // accepted once every key has been read. Code 1 with keys left, or any other nonzero code, is
    // a finding.
    if (result.code != 0 && !(result.code == 1 && out_of_keys)) {
      finding("ended with code " + std::to_string(result.code) +
              " with keys left: " + result.message);
    }
  } catch (const ScriptRunaway& r) {
    finding("runaway output: " + std::to_string(r.writes) + " writes without a key");
  } catch (const std::exception& e) {
    finding(std::string("exception: ") + e.what());
  }
  if (console.Screen().OutOfRangeMoves() != 0) {
    finding(std::to_string(console.Screen().OutOfRangeMoves()) + " moves outside the screen");
  }
  // The console is local to this function, so the global pointer to it is cleared before it goes
  // away.
  SetConsole(nullptr);
  stats.sessions += 1;
  stats.keys += console.KeysRead();

  // The old working directory is restored before the session folder is deleted, so the process
  // isn't left in a folder that no longer exists.
  fs::current_path(old_dir);
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file() && !HasOnlyCrLf(entry.path())) {
      finding("file without CR LF line ends: " + entry.path().filename().string());
    }
  }
  fs::remove_all(dir);
}
