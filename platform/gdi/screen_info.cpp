// Exercised by tests/platform/dialog_test.cpp.
#include "platform/gdi/screen_info.h"

namespace qoplat {
namespace {

constexpr int kTaskBarHeight = 28;

ScreenInfo& theScreen() {
  static ScreenInfo s;
  return s;
}

}  // namespace

const ScreenInfo& screenInfo() { return theScreen(); }
void setScreenInfo(const ScreenInfo& info) { theScreen() = info; }

RECT workArea() {
  const ScreenInfo& s = theScreen();
  if (s.work.right > s.work.left && s.work.bottom > s.work.top) return s.work;
  return RECT{0, 0, s.width, s.height - kTaskBarHeight};
}

}  // namespace qoplat
