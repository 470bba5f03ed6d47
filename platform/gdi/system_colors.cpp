// Exercised by tests/platform/frame_control_test.cpp.
#include "platform/gdi/system_colors.h"

#include "platform/gdi/gdi.h"

namespace qoplat {
namespace {

// Holds the system colours and hands out their values and brushes. The table's position is the
// COLOR_ number, so its order must match the header; values are 0x00BBGGRR, which makes 0x800000 a
// dark blue. The table itself stays constant: systemColors() copies it at first use, SetSysColors
// changes that copy, and the two getters read it.
constexpr COLORREF kClassicColors[] = {
    0xC0C0C0,  // COLOR_SCROLLBAR
    0x808000,  // COLOR_BACKGROUND
    0x800000,  // COLOR_ACTIVECAPTION
    0x808080,  // COLOR_INACTIVECAPTION
    0xC0C0C0,  // COLOR_MENU
    0xFFFFFF,  // COLOR_WINDOW
    0x000000,  // COLOR_WINDOWFRAME
    0x000000,  // COLOR_MENUTEXT
    0x000000,  // COLOR_WINDOWTEXT
    0xFFFFFF,  // COLOR_CAPTIONTEXT
    0xC0C0C0,  // COLOR_ACTIVEBORDER
    0xC0C0C0,  // COLOR_INACTIVEBORDER
    0x808080,  // COLOR_APPWORKSPACE
    0x800000,  // COLOR_HIGHLIGHT
    0xFFFFFF,  // COLOR_HIGHLIGHTTEXT
    0xC0C0C0,  // COLOR_BTNFACE
    0x808080,  // COLOR_BTNSHADOW
    0x808080,  // COLOR_GRAYTEXT
    0x000000,  // COLOR_BTNTEXT
    0xC0C0C0,  // COLOR_INACTIVECAPTIONTEXT
    0xFFFFFF,  // COLOR_BTNHIGHLIGHT
    0x000000,  // COLOR_3DDKSHADOW
    0xC0C0C0,  // COLOR_3DLIGHT
    0x000000,  // COLOR_INFOTEXT
    0xE1FFFF,  // COLOR_INFOBK
    0xB5B5B5,  // (unused)
    0xFF0000,  // COLOR_HOTLIGHT
    0xD08410,  // COLOR_GRADIENTACTIVECAPTION
    0xB5B5B5,  // COLOR_GRADIENTINACTIVECAPTION
    0x800000,  // COLOR_MENUHILIGHT
    0xC0C0C0,  // COLOR_MENUBAR
};
constexpr int kColorCount = sizeof kClassicColors / sizeof kClassicColors[0];

COLORREF* systemColors() {
  static COLORREF c[kColorCount];
  static bool init = false;
  if (!init) {
    for (int i = 0; i < kColorCount; ++i) c[i] = kClassicColors[i];
    init = true;
  }
  return c;
}

}  // namespace
}  // namespace qoplat

extern "C" {

DWORD GetSysColor(int index) {
  // Zero is also the value of black, so the answer does not tell a bad index apart.
  if (index < 0 || index >= qoplat::kColorCount) return 0;
  return qoplat::systemColors()[index];
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= qoplat::kColorCount) return nullptr;
  static HBRUSH brushes[qoplat::kColorCount];
  static COLORREF made[qoplat::kColorCount];
  // A brush is made at the first request and again once the colour differs from the one it was
  // made with, so SetSysColors need not touch this cache.
  if (!brushes[index] || made[index] != qoplat::systemColors()[index]) {
    made[index] = qoplat::systemColors()[index];
    brushes[index] = qoplat::gdi::createStockBrush(made[index]);
  }
  return brushes[index];
}

BOOL SetSysColors(int count, const INT* indices, const COLORREF* values) {
  if (count < 0 || (count && (!indices || !values))) return FALSE;
  // Indices outside the table are skipped while the others still apply, and the answer stays TRUE.
  // The top byte of a value is dropped.
  for (int i = 0; i < count; ++i)
    if (indices[i] >= 0 && indices[i] < qoplat::kColorCount) qoplat::systemColors()[indices[i]] = values[i] & 0xFFFFFF;
  return TRUE;
}
}
