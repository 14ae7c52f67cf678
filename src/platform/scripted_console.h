// The console backend for tests: keys come from a script, output goes to the
// screen model, and a test reads rows, cells and colours from it. Running out
// of keys is end of input, which ends the program as on a pipe.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console.h"

/// Key-script pieces: a script holds the key stream of a backend, an
/// extended key as its prefix and its code.
namespace script_key {
inline std::string Ext(int code) {
  return std::string{static_cast<char>(ctrl_key::kExtendedPrefix), static_cast<char>(code)};
}
inline const std::string kCtrlQ(1, static_cast<char>(ctrl_key::kCtrlQ));
inline const std::string kEsc(1, static_cast<char>(ctrl_key::kEscape));
inline const std::string kEnter(1, static_cast<char>(ctrl_key::kEnter));
}  // namespace script_key

/// Thrown when output goes on without bound while no key is read.
struct ScriptRunaway {
  uint64_t writes;
};

class ScriptedConsole : public Console {
 public:
  explicit ScriptedConsole(std::string keys = {}) : keys_(std::move(keys)) {}

  /// Appends keys to the script.
  void Type(const std::string& keys) { keys_ += keys; }
  /// Keys not yet read.
  size_t KeysLeft() const { return keys_.size() - pos_; }
  uint64_t KeysRead() const { return pos_; }
  /// Sets a bound on output operations between two key reads (0: none).
  void SetRunawayLimit(uint64_t writes) { limit_ = writes; }

  /// The whole screen as 25 trimmed rows joined by '\n'.
  std::string Text() const;

 protected:
  int NextByte() override;
  void AfterOutput() override;

 private:
  std::string keys_;
  size_t pos_ = 0;
  uint64_t limit_ = 0;
  uint64_t writes_since_key_ = 0;
};
