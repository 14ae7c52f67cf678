// Turns the bytes a terminal sends into the keys the program reads: ordinary
// keys as their character, the cursor, editing and function keys as
// character 0 followed by their DOS code. Pure: no input, no clock. The
// caller feeds the bytes as they arrive and calls Timeout() when no byte
// followed an ESC within the escape wait, so the decoder can be tested with
// byte strings alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class KeyDecoder {
 public:
  /// How long the terminal backend waits after an ESC for the rest of a
  /// sequence before it takes the ESC as a key of its own.
  static constexpr int kEscapeWaitMs = 30;

  /// Feeds one byte; appends the key codes it completes (0..255) to keys.
  void Feed(unsigned char byte, std::vector<int>& keys);
  /// No further byte arrived in time: an ESC held alone is the Escape key
  /// (27); an unfinished sequence is dropped.
  void Timeout(std::vector<int>& keys);
  /// True while the decoder holds the start of a sequence, i.e. the caller
  /// should wait at most kEscapeWaitMs for the next byte, then Timeout().
  bool Pending() const { return state_ != State::kGround; }

 private:
  enum class State {
    kGround,    // between keys
    kEscape,    // after ESC
    kSequence,  // after ESC [ or ESC O, gathering parameters up to the final byte
    kCsiLinux,  // after ESC [ [ (Linux console F1-F5): one more byte
  };

  void Ground(unsigned char byte, std::vector<int>& keys);
  void Finish(unsigned char final_byte, std::vector<int>& keys);

  State state_ = State::kGround;
  unsigned char introducer_ = 0;  // '[' (CSI) or 'O' (SS3) of the sequence being read
  std::string params_;            // parameter and intermediate bytes of the sequence
};

/// Decodes a whole byte string as if it arrived in one burst and nothing
/// followed it (a trailing ESC becomes the Escape key).
std::vector<int> DecodeKeys(std::string_view bytes);
