// X keys as Windows keys: virtual-key codes by keysym, scan codes and the
// extended flag by keycode.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/window/keys.h"
#include "platform/x11/x11_keys.h"

namespace {

using qoplat::x11::scanCodeOfKeycode;
using qoplat::x11::virtualKeyOfKeysym;

TEST(X11Keys, KeysymsBecomeVirtualKeyCodes) {
  struct Case {
    unsigned long keysym;
    int vk;
  } cases[] = {
      {XK_a, 'A'},           {XK_Z, 'Z'},          {XK_7, '7'},           {XK_F1, VK_F1},
      {XK_F12, VK_F12},      {XK_KP_3, VK_NUMPAD0 + 3}, {XK_Return, VK_RETURN}, {XK_KP_Enter, VK_RETURN},
      {XK_Shift_R, VK_SHIFT}, {XK_Control_L, VK_CONTROL}, {XK_Alt_L, VK_MENU}, {XK_Hangul, VK_HANGUL},
      {XK_Hangul_Hanja, VK_HANJA}, {XK_KP_Left, VK_LEFT}, {XK_Prior, VK_PRIOR}, {XK_semicolon, VK_OEM_1},
      {XK_apostrophe, VK_OEM_7}, {XK_ISO_Left_Tab, VK_TAB}, {XK_KP_Decimal, VK_DECIMAL}, {XK_eacute, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(virtualKeyOfKeysym(c.keysym), c.vk) << std::hex << c.keysym;
}

TEST(X11Keys, KeycodesGiveScanCodesAndTheExtendedFlag) {
  struct Case {
    unsigned keycode;
    unsigned scan;
    bool extended;
  } cases[] = {
      {38, 0x1E, false},  // A
      {36, 0x1C, false},  // Return
      {104, 0x1C, true},  // keypad Enter
      {105, 0x1D, true},  // right Control
      {113, 0x4B, true},  // Left
      {119, 0x53, true},  // Delete
      {79, 0x47, false},  // keypad 7 (Home without Num Lock)
      {7, 0, false},      // below the keyboard's range
  };
  for (const Case& c : cases) {
    auto s = scanCodeOfKeycode(c.keycode);
    EXPECT_EQ(s.code, c.scan) << c.keycode;
    EXPECT_EQ(s.extended, c.extended) << c.keycode;
  }
}

}  // namespace
