// Exercised by tests/platform/message_box_dialog_test.cpp.
#include "platform/window/owner_placement.h"

#include <algorithm>

#include "platform/gdi/screen_info.h"
#include "platform/window/window.h"

namespace qoplat {

// Centres the size over the owner's root window, so a child control given as owner stands for its
// whole top-level window.
POINT placeOverOwner(HWND owner, int width, int height) {
  const RECT work = workArea();
  RECT over = work;
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(GetAncestor(owner, GA_ROOT), &over);
  // With a work area of 0 to 1000, an owner at 900 to 1100 and width 300, 850 is clamped to 700;
  // max keeps the bounds ordered when the width exceeds the work area.
  const LONG left = std::clamp<LONG>(over.left + (over.right - over.left - width) / 2, work.left,
                                     std::max<LONG>(work.left, work.right - width));
  const LONG top = std::clamp<LONG>(over.top + (over.bottom - over.top - height) / 2, work.top,
                                    std::max<LONG>(work.top, work.bottom - height));
  return POINT{left, top};
}

}  // namespace qoplat
