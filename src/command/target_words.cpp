// The command line's words of targets and intervals.
#include "command/target_words.h"

#include <cstdlib>

namespace {

// Removes only the blank, not a tab; text of blanks alone gives an empty string.
std::string Trimmed(const std::string& text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// The pieces of text between commas.
std::vector<std::string> Pieces(const std::string& text) {
  // There is one piece more than there are commas, and empty ones are kept: "A=sig," gives "A=sig"
  // and "", and empty text gives one empty piece. So the callers can refuse a stray comma.
  std::vector<std::string> pieces;
  size_t pos = 0;
  for (;;) {
    const size_t comma = text.find(',', pos);
    pieces.push_back(
        text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos));
    if (comma == std::string::npos) return pieces;
    pos = comma + 1;
  }
}

}  // namespace

bool ParseTargetList(const std::string& text, std::vector<TermTarget>& targets, std::string& why) {
  constexpr char kTakes[] =
      " (--targets takes TERM=TARGET pairs separated by commas, e.g. \"A=sig,B=ns,AB=any\"; "
      "a target is significant, sig, not significant, ns or any)";
  // Pairs read before a bad one stay in targets when false is returned, so the list counts only
  // after true.
  targets.clear();
  for (const std::string& raw : Pieces(text)) {
    const std::string piece = Trimmed(raw);
    // The first '=' splits the pair; a later one becomes part of the target word.
    const size_t equals = piece.find('=');
    if (piece.empty() || equals == std::string::npos) {
      why = "--targets: \"" + piece + "\" is not TERM=TARGET" + kTakes;
      return false;
    }
    TermTarget target;
    target.term = Trimmed(piece.substr(0, equals));
    const std::string word = Trimmed(piece.substr(equals + 1));
    if (target.term.empty()) {
      why = "--targets: \"" + piece + "\" names no term" + kTakes;
      return false;
    }
    if (!TargetKindOfWord(word, target.kind)) {
      why = "--targets: \"" + word + "\" is not a target" + kTakes;
      return false;
    }
    targets.push_back(std::move(target));
  }
  return true;
}

bool ParseDecimal(const std::string& text, double& value) {
  // Only a minus is taken as the sign; a plus stays in whole and fails the digit test. "-1.5"
  // gives sign 1, whole "1" and fraction "5".
  const size_t sign = !text.empty() && text.front() == '-' ? 1 : 0;
  const size_t point = text.find('.');
  const std::string whole =
      text.substr(sign, point == std::string::npos ? std::string::npos : point - sign);
  const std::string fraction = point == std::string::npos ? "" : text.substr(point + 1);
  const auto digits = [](const std::string& s) {
    return s.find_first_not_of("0123456789") == std::string::npos;
  };
  // The digits test holds for an empty string, so empty parts are tested apart: ".5" and "5." are
  // refused, as is "1.2.3", whose fraction is "2.3". The length limit keeps the value far inside
  // the range of a double.
  if (whole.empty() || !digits(whole) || !digits(fraction) ||
      (point != std::string::npos && fraction.empty()) || text.size() > 40) {
    return false;
  }
  // The program never leaves the C locale: the decimal point is '.'.
  value = std::strtod(text.c_str(), nullptr);
  return true;
}

bool ParseValueInterval(const std::string& text, const std::string& option, ValueInterval& interval,
                        std::string& why) {
  const std::string takes = " (" + option + " takes two numbers separated by a comma, e.g. " +
                            (option == "--mean" ? "500,700" : "200,2000") + ")";
  const std::vector<std::string> pieces = Pieces(text);
  // The count is tested first, as pieces[1] exists only when there is a comma. The lower bound is
  // stored before the upper is read, so interval may be half changed on false.
  if (pieces.size() != 2 || !ParseDecimal(Trimmed(pieces[0]), interval.lo) ||
      !ParseDecimal(Trimmed(pieces[1]), interval.hi)) {
    why = option + ": \"" + text + "\" is not two numbers" + takes;
    return false;
  }
  // Equal bounds pass: "500,500" is an interval of one value.
  if (interval.lo > interval.hi) {
    why = option + ": " + Trimmed(pieces[0]) + " lies above " + Trimmed(pieces[1]) + takes;
    return false;
  }
  return true;
}
