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

constexpr size_t kMaxParams = 16;  // longer parameter strings are cut (still swallowed whole)

void PushExtended(int code, std::vector<int>& keys) {
  keys.push_back(ctrl_key::kExtendedPrefix);
  keys.push_back(code);
}

struct KeyCode {
  int seq;   // the number before '~', or the final letter
  int code;  // its DOS code
};

// ESC [ n ~ (VT220 style; 1 and 4 are Home and End, 7 and 8 too on rxvt).
constexpr KeyCode kTildeKeys[] = {
    {1, dos_key::kHome},    {7, dos_key::kHome},    {2, dos_key::kIns},     {3, dos_key::kDel},
    {4, dos_key::kEnd},     {8, dos_key::kEnd},     {5, dos_key::kPgUp},    {6, dos_key::kPgDn},
    {11, dos_key::kF1},     {12, dos_key::kF1 + 1}, {13, dos_key::kF1 + 2}, {14, dos_key::kF1 + 3},
    {15, dos_key::kF1 + 4}, {17, dos_key::kF1 + 5}, {18, dos_key::kF1 + 6}, {19, dos_key::kF1 + 7},
    {20, dos_key::kF1 + 8}, {21, dos_key::kF10},    {23, dos_key::kF11},    {24, dos_key::kF12},
};

// ESC [ <letter> and ESC O <letter> (cursor keys in either mode, F1-F4).
constexpr KeyCode kLetterKeys[] = {
    {'A', dos_key::kUp},     {'B', dos_key::kDown},   {'C', dos_key::kRight},
    {'D', dos_key::kLeft},   {'H', dos_key::kHome},   {'F', dos_key::kEnd},
    {'P', dos_key::kF1},     {'Q', dos_key::kF1 + 1}, {'R', dos_key::kF1 + 2},
    {'S', dos_key::kF1 + 3},
};

/// The DOS code for seq in the table, or 0 when it names no key.
template <size_t N>
int Lookup(const KeyCode (&table)[N], int seq) {
  for (const KeyCode& k : table) {
    if (k.seq == seq) return k.code;
  }
  return 0;
}

}  // namespace

void KeyDecoder::Ground(unsigned char byte, std::vector<int>& keys) {
  switch (byte) {
    case ctrl_key::kEscape:
      state_ = State::kEscape;
      return;
    case ctrl_key::kDelete:
      keys.push_back(ctrl_key::kBackspace);
      return;  // Backspace sends DEL
    case '\n':
      keys.push_back(ctrl_key::kEnter);
      return;  // a line feed is Enter
    // A NUL (Ctrl-Space) would be taken as the start of an extended key and
    // swallow the next key as its code, so it is dropped.
    case ctrl_key::kExtendedPrefix:
      return;
    default:
      keys.push_back(byte);
      return;
  }
}

void KeyDecoder::Feed(unsigned char byte, std::vector<int>& keys) {
  switch (state_) {
    case State::kGround:
      Ground(byte, keys);
      return;

    case State::kEscape:
      if (byte == '[' || byte == 'O') {
        state_ = State::kSequence;
        introducer_ = byte;
        params_.clear();
      } else {
        // ESC followed at once by another key (Alt-x, or ESC typed quickly
        // before a key): both are delivered, so nothing typed is lost.
        keys.push_back(ctrl_key::kEscape);
        state_ = State::kGround;
        Ground(byte, keys);
      }
      return;

    case State::kSequence:
      if (introducer_ == '[' && byte == '[' && params_.empty()) {
        state_ = State::kCsiLinux;
      } else if (byte >= 0x20 && byte <= 0x3F) {
        if (params_.size() < kMaxParams) params_.push_back(static_cast<char>(byte));
      } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::kGround;
        Finish(byte, keys);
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
  }
}

void KeyDecoder::Finish(unsigned char final_byte, std::vector<int>& keys) {
  // An SS3 sequence names its key by the final letter alone.
  if (introducer_ == 'O') {
    const int code = Lookup(kLetterKeys, final_byte);
    if (code != 0) PushExtended(code, keys);
    return;
  }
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
  int code = final_byte == '~' ? Lookup(kTildeKeys, first) : Lookup(kLetterKeys, final_byte);
  if (code != 0) PushExtended(code, keys);
}

void KeyDecoder::Timeout(std::vector<int>& keys) {
  if (state_ == State::kEscape) keys.push_back(ctrl_key::kEscape);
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
