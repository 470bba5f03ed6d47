// Exercised by tests/platform/dialog_test.cpp.
#include "platform/gdi/screen_info.h"

#include <functional>
#include <utility>

namespace qoplat {
namespace {

// Keeps the one screen description and answers its work area, taking a pending one at first use;
// without a named area, 28 rows are left off the bottom, so 768 becomes 740.
constexpr int kTaskBarHeight = 28;

ScreenInfo& theScreen() {
  static ScreenInfo s;
  return s;
}

std::function<RECT()>& workToCome() {
  static std::function<RECT()> take;
  return take;
}

}  // namespace

const ScreenInfo& screenInfo() { return theScreen(); }
void setScreenInfo(const ScreenInfo& info) {
  theScreen() = info;
  workToCome() = nullptr;
}

void setWorkAreaToCome(std::function<RECT()> take) { workToCome() = std::move(take); }

RECT workArea() {
  if (workToCome()) {
    std::function<RECT()> take = std::move(workToCome());
    // Cleared before the call, so a workArea() inside take() does not run it again.
    workToCome() = nullptr;
    theScreen().work = take();
  }
  const ScreenInfo& s = theScreen();
  if (s.work.right > s.work.left && s.work.bottom > s.work.top) return s.work;
  return RECT{0, 0, s.width, s.height - kTaskBarHeight};
}

}  // namespace qoplat
