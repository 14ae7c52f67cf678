#include "screen/menu_message.h"

#include <utility>

#include "platform/console.h"

namespace {
std::string pending;
}  // namespace

void SetMenuMessage(std::string text) { pending = std::move(text); }

void MenuMessageRow() {
  if (!pending.empty()) Con().Write(pending);
  Con().LineEnd();
  pending.clear();
}

void ClearMenuMessage() { pending.clear(); }
