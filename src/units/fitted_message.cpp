#include "units/fitted_message.h"

#include <algorithm>

namespace {
constexpr std::string_view kEllipsis = "...";
constexpr size_t kLeastRoom = 9;
}  // namespace

std::string FitName(std::string_view name, size_t room) {
  room = std::max(room, kLeastRoom);
  if (name.size() <= room) return std::string(name);
  // The end of a name (its file name and extension) tells most, so it keeps
  // the larger half.
  const size_t keep = room - kEllipsis.size();
  const size_t head = keep / 2;
  const size_t tail = keep - head;
  std::string text(name.substr(0, head));
  text += kEllipsis;
  text += name.substr(name.size() - tail);
  return text;
}

std::string MessageWithName(std::string_view before, std::string_view name,
                            std::string_view after) {
  const size_t fixed = before.size() + after.size();
  const size_t room = fixed < kMessageWidth ? kMessageWidth - fixed : 0;
  std::string text(before);
  text += FitName(name, room);
  text += after;
  return text;
}
