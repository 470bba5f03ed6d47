// A person clicking and typing into the controls of a dialog, for tests
// that drive dialogs through the test kit.
#pragma once

#include <string>

#include "platform/controls/dialog.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/keys.h"
#include "platform/window/window.h"

namespace qotest {

// A click in the middle of a dialog's control.
inline void clickItem(qoplat::testkit::UiDriver& ui, HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  RECT r{};
  GetClientRect(control, &r);
  ui.click(control, r.right / 2, r.bottom / 2);
}

// Replaces what a dialog's edit holds with the typed text (emptied by
// Delete when the text is empty). Keys go to the window that has the focus
// when they are given: the click is taken first.
inline void typeOverItem(qoplat::testkit::UiDriver& ui, HWND dialog, int id, const std::string& text) {
  clickItem(ui, dialog, id);
  ui.runUntilIdle();
  ui.pressKey(VK_HOME);
  ui.pressKey(VK_END, {VK_SHIFT});
  if (text.empty()) ui.pressKey(VK_DELETE);
  else ui.typeText(text.c_str());
}

}  // namespace qotest
