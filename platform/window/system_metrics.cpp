// Exercised by tests/platform/system_test.cpp.
#include "platform/window/system_metrics.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/window/owner_placement.h"
#include "platform/window/window.h"

namespace qoplat {
namespace {

constexpr int kTaskBarHeight = 28;

ScreenInfo& screen() {
  static ScreenInfo s;
  return s;
}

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

COLORREF* colors() {
  static COLORREF c[kColorCount];
  static bool init = false;
  if (!init) {
    for (int i = 0; i < kColorCount; ++i) c[i] = kClassicColors[i];
    init = true;
  }
  return c;
}

}  // namespace

const ScreenInfo& screenInfo() { return screen(); }
void setScreenInfo(const ScreenInfo& info) { screen() = info; }

RECT workArea() {
  const ScreenInfo& s = screen();
  if (s.work.right > s.work.left && s.work.bottom > s.work.top) return s.work;
  return RECT{0, 0, s.width, s.height - kTaskBarHeight};
}

POINT placeOverOwner(HWND owner, int width, int height) {
  const RECT work = workArea();
  RECT over = work;
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(GetAncestor(owner, GA_ROOT), &over);
  const LONG left = std::clamp<LONG>(over.left + (over.right - over.left - width) / 2, work.left,
                                     std::max<LONG>(work.left, work.right - width));
  const LONG top = std::clamp<LONG>(over.top + (over.bottom - over.top - height) / 2, work.top,
                                    std::max<LONG>(work.top, work.bottom - height));
  return POINT{left, top};
}

}  // namespace qoplat

using qoplat::screenInfo;

extern "C" {

int GetSystemMetrics(int index) {
  const qoplat::ScreenInfo& s = screenInfo();
  RECT work = qoplat::workArea();
  switch (index) {
    case SM_CXSCREEN: return s.width;
    case SM_CYSCREEN: return s.height;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 16;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    case SM_CYMENU: return 19;
    case SM_CXFULLSCREEN: return work.right - work.left;
    case SM_CYFULLSCREEN: return work.bottom - work.top - 19;
    case SM_CYKANJIWINDOW: return 0;
    case SM_MOUSEPRESENT: case SM_MOUSEWHEELPRESENT: case SM_DBCSENABLED: case SM_CMONITORS: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXMINTRACK: return 112;
    case SM_CYMINTRACK: return 27;
    case SM_CXMAXTRACK: return s.width + 12;
    case SM_CYMAXTRACK: return s.height + 12;
    case SM_CXMAXIMIZED: return work.right - work.left + 2 * s.maximizedFrame;
    case SM_CYMAXIMIZED: return work.bottom - work.top + 2 * s.maximizedFrame;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 16;
    case SM_CXSMSIZE: case SM_CYSMSIZE: return 15;
    case SM_CXMENUSIZE: case SM_CYMENUSIZE: return 18;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
  }
  return 0;
}

DWORD GetSysColor(int index) {
  if (index < 0 || index >= qoplat::kColorCount) return 0;
  return qoplat::colors()[index];
}

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= qoplat::kColorCount) return nullptr;
  static HBRUSH brushes[qoplat::kColorCount];
  static COLORREF made[qoplat::kColorCount];
  if (!brushes[index] || made[index] != qoplat::colors()[index]) {
    made[index] = qoplat::colors()[index];
    brushes[index] = qoplat::gdi::createStockBrush(made[index]);
  }
  return brushes[index];
}

BOOL SetSysColors(int count, const INT* indices, const COLORREF* values) {
  if (count < 0 || (count && (!indices || !values))) return FALSE;
  for (int i = 0; i < count; ++i)
    if (indices[i] >= 0 && indices[i] < qoplat::kColorCount) qoplat::colors()[indices[i]] = values[i] & 0xFFFFFF;
  return TRUE;
}
}
