/*
 * Serves keys from a string and counts output operations between key reads, so that endless
 * writing ends in an exception.
 */
#include "platform/scripted_console.h"

#include "platform/error.h"

int ScriptedConsole::NextByte() {
  writes_since_key_ = 0;
  if (pos_ >= keys_.size()) {
    throw Error(ErrorCode::kEndOfInput, "kestra: end of input; stopping.");
  }
  // Through unsigned char, code 133 (F11) stays 133 instead of turning negative.
  return static_cast<unsigned char>(keys_[pos_++]);
}

void ScriptedConsole::AfterOutput() {
  ++writes_since_key_;
  if (limit_ != 0 && writes_since_key_ > limit_) throw ScriptRunaway{writes_since_key_};
}

std::string ScriptedConsole::Text() const {
  std::string text;
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    if (r > 1) text += '\n';
    text += Screen().RowTrimmed(r);
  }
  return text;
}
