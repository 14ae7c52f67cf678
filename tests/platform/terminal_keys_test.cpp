// The key decoder: terminal byte sequences in, DOS keys out.
#include "platform/terminal_keys.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

std::vector<int> Ext(int code) { return {0, code}; }

struct SequenceCase {
  const char* name;
  std::string bytes;
  std::vector<int> keys;
};

// Shown in the test's listing instead of the case's bytes: the sequence
// with its control bytes escaped (a long one cut after 24 bytes), and the
// keys it stands for.
void PrintTo(const SequenceCase& c, std::ostream* os) {
  constexpr size_t kShown = 24;
  const char* hex = "0123456789abcdef";
  *os << '"';
  for (size_t i = 0; i < c.bytes.size() && i < kShown; ++i) {
    const char ch = c.bytes[i];
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte >= 0x7f || ch == '"' || ch == '\\') {
      *os << "\\x" << hex[byte >> 4] << hex[byte & 15];
    } else {
      *os << ch;
    }
  }
  *os << (c.bytes.size() > kShown ? "\"... ->" : "\" ->");
  for (const int key : c.keys) *os << ' ' << key;
  if (c.keys.empty()) *os << " nothing";
}

class SequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceTest, DecodesToItsKeys) {
  const SequenceCase& c = GetParam();
  EXPECT_EQ(DecodeKeys(c.bytes), c.keys) << c.name;
}

const SequenceCase kSequences[] = {
    {"Up", "\x1b[A", Ext(72)},
    {"Down", "\x1b[B", Ext(80)},
    {"Right", "\x1b[C", Ext(77)},
    {"Left", "\x1b[D", Ext(75)},
    {"UpApplicationMode", "\x1bOA", Ext(72)},
    {"LeftApplicationMode", "\x1bOD", Ext(75)},
    {"HomeCsiH", "\x1b[H", Ext(71)},
    {"HomeTilde1", "\x1b[1~", Ext(71)},
    {"HomeSs3", "\x1bOH", Ext(71)},
    {"HomeTilde7", "\x1b[7~", Ext(71)},
    {"EndCsiF", "\x1b[F", Ext(79)},
    {"EndTilde4", "\x1b[4~", Ext(79)},
    {"EndSs3", "\x1bOF", Ext(79)},
    {"EndTilde8", "\x1b[8~", Ext(79)},
    {"Insert", "\x1b[2~", Ext(82)},
    {"Delete", "\x1b[3~", Ext(83)},
    {"PgUp", "\x1b[5~", Ext(73)},
    {"PgDn", "\x1b[6~", Ext(81)},
    {"F1Ss3", "\x1bOP", Ext(59)},
    {"F2Ss3", "\x1bOQ", Ext(60)},
    {"F3Ss3", "\x1bOR", Ext(61)},
    {"F4Ss3", "\x1bOS", Ext(62)},
    {"F1Tilde", "\x1b[11~", Ext(59)},
    {"F2Tilde", "\x1b[12~", Ext(60)},
    {"F3Tilde", "\x1b[13~", Ext(61)},
    {"F4Tilde", "\x1b[14~", Ext(62)},
    {"F5", "\x1b[15~", Ext(63)},
    {"F6", "\x1b[17~", Ext(64)},
    {"F7", "\x1b[18~", Ext(65)},
    {"F8", "\x1b[19~", Ext(66)},
    {"F9", "\x1b[20~", Ext(67)},
    {"F10", "\x1b[21~", Ext(68)},
    {"F11", "\x1b[23~", Ext(133)},
    {"F12", "\x1b[24~", Ext(134)},
    {"LinuxConsoleF1", "\x1b[[A", Ext(59)},
    {"LinuxConsoleF5", "\x1b[[E", Ext(63)},
    // Modifiers are ignored: the key is the key.
    {"CtrlUp", "\x1b[1;5A", Ext(72)},
    {"ShiftUp", "\x1b[1;2A", Ext(72)},
    {"CtrlPgDn", "\x1b[6;5~", Ext(81)},
    {"ShiftF5", "\x1b[15;2~", Ext(63)},
    {"CtrlF1Csi", "\x1b[1;5P", Ext(59)},
    {"ModifiedF1Ss3", "\x1bO5P", Ext(59)},
    // Plain bytes and the two translations.
    {"Letter", "a", {'a'}},
    {"CtrlQ", "\x11", {17}},
    {"Enter", "\r", {13}},
    {"LineFeedIsEnter", "\n", {13}},
    {"DelIsBackspace", "\x7f", {8}},
    {"CtrlH", "\x08", {8}},
    {"Tab", "\t", {9}},
    {"HighByte", "\xe9", {0xe9}},
    {"NulDropped", std::string("a\0b", 3), {'a', 'b'}},
    // ESC alone, and ESC before a key that starts no sequence.
    {"LoneEscape", "\x1b", {27}},
    {"EscapeEscape", "\x1b\x1b", {27, 27}},
    {"AltLetter",
     "\x1b"
     "a",
     {27, 'a'}},
    {"EscapeThenEnter", "\x1b\r", {27, 13}},
    {"EscapeBeforeSequence", "\x1b\x1b[B", {27, 0, 80}},
    // Unknown and foreign sequences are swallowed whole.
    {"UnknownTilde", "\x1b[99~", {}},
    {"UnknownFinal", "\x1b[5z", {}},
    {"SgrMouse", "\x1b[<0;12;5M", {}},
    {"CursorReport", "\x1b[?1;2c", {}},
    {"FocusIn", "\x1b[I", {}},
    {"UnknownSs3", "\x1bOx", {}},
    {"OverlongParameters", "\x1b[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17A", Ext(72)},
    {"UnfinishedSequenceDropped", "\x1b[1;5", {}},
    {"UnfinishedSs3Dropped", "\x1bO", {}},
    {"UnknownThenLetter", "\x1b[99~x", {'x'}},
    // A control byte breaks a sequence off and is itself a key.
    {"EnterInsideSequence", "\x1b[1\r", {13}},
    {"EscapeInsideSequence", "\x1b[1\x1b[A", Ext(72)},
};

INSTANTIATE_TEST_SUITE_P(Keys, SequenceTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<SequenceCase>& param_info) {
                           return std::string(param_info.param.name);
                         });

TEST(KeyDecoderTest, KeysInARowDecodeInOrder) {
  std::vector<int> expected = {'w', 0, 72, '1', 0, 63, 27, 13, 17};
  EXPECT_EQ(DecodeKeys("w\x1b[A1\x1b[15~\x1b\r\x11"), expected);
}

TEST(KeyDecoderTest, EscapeWaitsForTheNextByteThenTimesOut) {
  KeyDecoder d;
  std::vector<int> keys;
  d.Feed(27, keys);
  EXPECT_TRUE(d.Pending());
  EXPECT_TRUE(keys.empty());
  d.Timeout(keys);
  EXPECT_EQ(keys, std::vector<int>{27});
  EXPECT_FALSE(d.Pending());
  // After the timeout a '[' is an ordinary key, not the start of a sequence.
  d.Feed('[', keys);
  d.Feed('A', keys);
  EXPECT_EQ(keys, (std::vector<int>{27, '[', 'A'}));
}

TEST(KeyDecoderTest, SequenceSplitAcrossFeedsStillDecodes) {
  KeyDecoder d;
  std::vector<int> keys;
  for (char c : std::string("\x1b[2")) d.Feed(static_cast<unsigned char>(c), keys);
  EXPECT_TRUE(d.Pending());
  d.Feed('4', keys);
  d.Feed('~', keys);
  EXPECT_EQ(keys, Ext(134));
  EXPECT_FALSE(d.Pending());
}

TEST(KeyDecoderTest, TimeoutInsideSequenceDropsIt) {
  KeyDecoder d;
  std::vector<int> keys;
  d.Feed(27, keys);
  d.Feed('[', keys);
  d.Feed('1', keys);
  d.Timeout(keys);
  EXPECT_TRUE(keys.empty());
  d.Feed('A', keys);  // not the end of the dropped sequence
  EXPECT_EQ(keys, std::vector<int>{'A'});
}

}  // namespace
