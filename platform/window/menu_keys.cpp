// Who has the keys while a menu is open: from a pop-up tracked or the menu
// bar walked until the menu is left, they choose the menu's items. The
// display hears when a menu takes them: its input method settles the
// syllable being built into the field first, and is handed none of the
// menu's letters, which would otherwise become Hangul in Hangul mode.
// Exercised by tests/platform/x11_korean_input_test.cpp.
#include "platform/window/backend.h"
#include "platform/window/input.h"
#include "platform/window/menu_data.h"
#include "platform/window/menus.h"
#include "platform/window/window.h"

namespace qoplat::win {
namespace {

struct Held {
  int depth = 0;
  bool inputMethodOut = false;
};

Held& held() {
  static Held h;
  return h;
}

}  // namespace

MenuKeys::MenuKeys() {
  if (held().depth++ > 0) return;
  bool composing = inputCompositionOpen();
  held().inputMethodOut = displayBackend().menuTakingKeys(GetFocus(), composing);
  // The field keeps the syllable it shows: the keys that would finish it
  // go to the menu.
  if (held().inputMethodOut) inputCompositionSettled();
}

MenuKeys::~MenuKeys() {
  if (--held().depth == 0) held().inputMethodOut = false;
}

bool MenuKeys::inputMethodKeptOut() { return held().depth > 0 && held().inputMethodOut; }

bool menuHasKeys() { return held().depth > 0; }

}  // namespace qoplat::win
