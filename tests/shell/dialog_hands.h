// A person's hands on a dialog's controls: a button pressed by a click in
// its middle, an edit clicked into and typed at.
#pragma once

#include "platform/controls/dialog.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/window.h"

namespace shelltest {

inline void pressControl(qoplat::testkit::UiDriver& ui, HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  RECT r{};
  GetClientRect(control, &r);
  ui.click(control, r.right / 2, r.bottom / 2);
}

// The caret goes where the click lands; the text is typed there.
inline void typeIntoControl(qoplat::testkit::UiDriver& ui, HWND dialog, int id, const char* text) {
  pressControl(ui, dialog, id);
  ui.runUntilIdle();
  ui.typeText(text);
}

}  // namespace shelltest
