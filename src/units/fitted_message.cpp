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

std::string MessageWithNames(std::string_view before, const std::vector<NamedPart>& parts) {
  size_t fixed = before.size();
  for (const NamedPart& part : parts) fixed += part.after.size();
  if (fixed + parts.size() * kLeastRoom > kMessageWidth) return std::string();
  // The room is shared out from the shortest name up: a name shorter than
  // its share is kept whole and leaves the rest to the longer ones.
  std::vector<size_t> order(parts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return parts[a].name.size() < parts[b].name.size(); });
  std::vector<size_t> room(parts.size());
  size_t left = kMessageWidth - fixed;
  for (size_t k = 0; k < order.size(); ++k) {
    const size_t share = left / (order.size() - k);
    room[order[k]] = std::min(parts[order[k]].name.size(), share);
    left -= room[order[k]];
  }
  std::string text(before);
  for (size_t i = 0; i < parts.size(); ++i) {
    text += FitName(parts[i].name, room[i]);
    text += parts[i].after;
  }
  return text;
}
