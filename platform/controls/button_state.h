// What a button keeps between messages, and its painting (button_paint.cpp).
// Internal to the button's files.
// Exercised by tests/platform/button_test.cpp.
#pragma once

#include "platform/controls/button.h"
#include "platform/controls/control_common.h"
#include "platform/window/window.h"

namespace qoplat::controls {

struct ButtonState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;   // drawn pushed in (BM_SETSTATE)
  bool focused = false;
  bool held = false;     // pressed by the mouse or the space bar: the release clicks
  bool byKey = false;    // held by the space bar
  HFONT font;
  ControlImages images;
};

inline UINT buttonType(DWORD style) { return style & BS_TYPEMASK; }
inline bool isCheckType(UINT type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}
inline bool isRadioType(UINT type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// Draws the button now; `action` is ODA_DRAWENTIRE for a full paint, or
// ODA_SELECT / ODA_FOCUS when only the pushed state or the focus changed
// (what an owner-drawn button's parent is told).
void paintButton(HWND button, const ButtonState& s, HDC dc, UINT action);

}  // namespace qoplat::controls
