// Runs one interactive session of the byte-identity corpus on the scripted
// console, in a fresh temporary folder, from the start values of every
// global, and fingerprints everything the user could see and keep: every
// screen shown, at each key read and each progress line (each cell's
// character and colour, and the cursor), the way the run ended, and every
// file left in the folder.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// A file: its name relative to the session folder ('/' between folders)
/// and its bytes.
using NamedFile = std::pair<std::string, std::string>;

/// One interactive session: the keys typed and everything around them.
struct SessionCase {
  std::string name;
  std::string keys;
  std::array<int, 3> seeds{1, 2, 3};       ///< KESTRA_SEED
  std::vector<std::string> args;           ///< option words on the command line
  std::optional<std::string> kestra_env;   ///< the KESTRA variable
  std::optional<std::string> design_file;  ///< TOML of `kestra --design FILE`
  std::vector<NamedFile> files_before;     ///< files in the folder at the start
  bool ends_normally = true;               ///< the keys end the run with code 0, every key read
};

/// What a session produced.
struct SessionRecord {
  std::string hash;  ///< SHA-256 of frames, end and files, in that order
  uint64_t frames = 0;
  int code = 0;
  bool keep_screen = false;
  std::string message;  ///< the run's message, or what escaped it
  uint64_t keys_read = 0;
  uint64_t keys_left = 0;
  std::vector<NamedFile> files;      ///< sorted by name, as hashed
  std::vector<std::string> screens;  ///< every frame as text (when asked for)
};

/// Runs the session; with keep_screens every frame is kept as text too.
SessionRecord RunSessionCase(const SessionCase& session, bool keep_screens = false);

/// The session's keys and settings as a developer replays them.
std::string DescribeSessionCase(const SessionCase& session);

/// The bytes of a file as they are fingerprinted: an SPSS system file has
/// its creation date and time (header bytes 92..108, "dd mmm yy" and
/// "hh:mm:ss", the clock at the moment of writing) replaced by blanks;
/// every other file is taken whole.
std::string FingerprintBytes(const std::string& name, std::string bytes);

/// Every regular file under dir, by relative name ('/' between folders),
/// sorted by name.
std::vector<NamedFile> FilesUnder(const std::string& dir);

/// A fresh empty folder in the temporary folder, named after the tag.
std::string MakeTempFolder(const std::string& tag);
