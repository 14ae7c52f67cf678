// Key decoding for the terminal backend; see terminal_keys.h.
//
// The sequences understood are those xterm-compatible terminals (and tmux)
// send: ESC [ <params> <final> (CSI) and ESC O <final> (SS3), with optional
// modifier parameters such as "1;5" that are ignored, so that Ctrl-Up is Up.
// The final byte of a CSI sequence lies in 0x40..0x7E; every sequence is read
// up to it and swallowed whole when it names no key, so no ESC and no letters
// of an unknown sequence ever reach the program.
#include "platform/terminal_keys.h"

#include "platform/console.h"

namespace {

constexpr unsigned char kEsc = 27;
constexpr size_t kMaxParams = 16;  // longer parameter strings are cut (still swallowed whole)

void PushExtended(int code, std::vector<int>& keys) {
  keys.push_back(0);
  keys.push_back(code);
}

/// DOS code of ESC [ n ~, or 0 for a number that names no key.
int TildeKey(int n) {
  switch (n) {
    case 1: case 7: return dos_key::kHome;
    case 2: return dos_key::kIns;
    case 3: return dos_key::kDel;
    case 4: case 8: return dos_key::kEnd;
    case 5: return dos_key::kPgUp;
    case 6: return dos_key::kPgDn;
    case 11: case 12: case 13: case 14: return dos_key::kF1 + (n - 11);  // F1-F4
    case 15: return dos_key::kF1 + 4;                                   // F5
    case 17: case 18: case 19: case 20: case 21: return dos_key::kF1 + 5 + (n - 17);  // F6-F10
    case 23: return dos_key::kF11;
    case 24: return dos_key::kF12;
    default: return 0;
  }
}

/// DOS code of a sequence whose final byte is a letter (CSI or SS3), or 0.
int LetterKey(unsigned char final_byte) {
  switch (final_byte) {
    case 'A': return dos_key::kUp;
    case 'B': return dos_key::kDown;
    case 'C': return dos_key::kRight;
    case 'D': return dos_key::kLeft;
    case 'H': return dos_key::kHome;
    case 'F': return dos_key::kEnd;
    case 'P': case 'Q': case 'R': case 'S': return dos_key::kF1 + (final_byte - 'P');  // F1-F4
    default: return 0;
  }
}

}  // namespace

void KeyDecoder::Ground(unsigned char byte, std::vector<int>& keys) {
  switch (byte) {
    case kEsc: state_ = State::kEscape; return;
    case 127: keys.push_back(8); return;   // Backspace sends DEL
    case 10: keys.push_back(13); return;   // a line feed is Enter
    // A NUL (Ctrl-Space) would be taken as the start of an extended key and
    // swallow the next key as its code, so it is dropped.
    case 0: return;
    default: keys.push_back(byte); return;
  }
}

void KeyDecoder::Feed(unsigned char byte, std::vector<int>& keys) {
  switch (state_) {
    case State::kGround:
      Ground(byte, keys);
      return;

    case State::kEscape:
      if (byte == '[') {
        state_ = State::kCsi;
        params_.clear();
      } else if (byte == 'O') {
        state_ = State::kSs3;
        params_.clear();
      } else {
        // ESC followed at once by another key (Alt-x, or ESC typed quickly
        // before a key): both are delivered, so nothing typed is lost.
        keys.push_back(kEsc);
        state_ = State::kGround;
        Ground(byte, keys);
      }
      return;

    case State::kCsi:
      if (byte == '[' && params_.empty()) {
        state_ = State::kCsiLinux;
      } else if (byte >= 0x20 && byte <= 0x3F) {
        if (params_.size() < kMaxParams) params_.push_back(static_cast<char>(byte));
      } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::kGround;
        FinishCsi(byte, keys);
      } else {
        // A control byte inside a sequence breaks it off; the byte itself is
        // a key (or the ESC of a new sequence).
        state_ = State::kGround;
        Ground(byte, keys);
      }
      return;

    case State::kCsiLinux:
      state_ = State::kGround;
      if (byte >= 'A' && byte <= 'E') {
        PushExtended(dos_key::kF1 + (byte - 'A'), keys);
      } else if (byte < 0x20 || byte > 0x7E) {
        Ground(byte, keys);
      }
      return;

    case State::kSs3:
      if (byte >= 0x20 && byte <= 0x3F) {
        if (params_.size() < kMaxParams) params_.push_back(static_cast<char>(byte));
      } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::kGround;
        FinishSs3(byte, keys);
      } else {
        state_ = State::kGround;
        Ground(byte, keys);
      }
      return;
  }
}

void KeyDecoder::FinishCsi(unsigned char final_byte, std::vector<int>& keys) {
  // Only plain numeric parameters ("5", "1;5", "15;2") name keys; private
  // markers (<, =, >, ?) and intermediate bytes belong to replies and mouse
  // reports, which are swallowed.
  int first = 0;
  bool in_first = true;
  for (char c : params_) {
    if (c >= '0' && c <= '9') {
      if (in_first && first < 1000) first = first * 10 + (c - '0');
    } else if (c == ';' || c == ':') {
      in_first = false;
    } else {
      return;
    }
  }
  int code = final_byte == '~' ? TildeKey(first) : LetterKey(final_byte);
  if (code != 0) PushExtended(code, keys);
}

void KeyDecoder::FinishSs3(unsigned char final_byte, std::vector<int>& keys) {
  int code = LetterKey(final_byte);
  if (code != 0) PushExtended(code, keys);
}

void KeyDecoder::Timeout(std::vector<int>& keys) {
  if (state_ == State::kEscape) keys.push_back(kEsc);
  state_ = State::kGround;
  params_.clear();
}

std::vector<int> DecodeKeys(std::string_view bytes) {
  KeyDecoder decoder;
  std::vector<int> keys;
  for (char c : bytes) decoder.Feed(static_cast<unsigned char>(c), keys);
  decoder.Timeout(keys);
  return keys;
}
