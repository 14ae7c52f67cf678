/*
 * Holds one message in the session: setting it prints nothing, and drawing the menu row consumes
 * it.
 */
#include "screen/menu_message.h"

#include <utility>

#include "platform/console.h"
#include "units/session.h"

namespace {
std::string& Pending() { return TheSession().menu_message; }
}  // namespace

void SetMenuMessage(std::string text) { Pending() = std::move(text); }

void MenuMessageRow() {
  if (!Pending().empty()) Con().Write(Pending());
  Con().LineEnd();
  Pending().clear();
}
