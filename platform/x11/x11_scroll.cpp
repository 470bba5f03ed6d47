// A scroll inside a window shown on the server: the server moves its own
// copy of the pixels, and only what came into sight is sent (a grid moving
// down by a row past its last line sends one row, not the whole grid).
// Exercised by tests/platform/x11_scroll_test.cpp.
#include "platform/x11/x11_backend.h"
#include <X11/Xlib.h>

#include <vector>

#include "platform/gdi/region.h"

namespace qoplat::x11 {

void Backend::surfaceScrolled(HWND window, const Region& moved, int dx, int dy) {
  TopLevel* top = find(window);
  if (!top || moved.empty()) return;
  // A window not on the screen (not yet shown, unmapped, an icon) has no
  // pixels on the server to move: its pixels go as they are when it shows.
  if (top->mapPending || !top->mapped || !top->viewable) return surfaceChanged(window, moved.bounds());
  const RECT to = moved.bounds();
  const RECT from = rectOffset(to, -dx, -dy);
  // What the server does not have yet (damage not sent) is wrong on the
  // server wherever the copy takes it: that lands in `moved` and is sent
  // from the surface. What was waiting inside `moved` is copied over with
  // the pixels the server has right, unless it came from damage too.
  Region waiting(top->damage);
  waiting.intersect(from);
  waiting.offset(dx, dy);
  waiting.intersect(moved);
  top->damage.subtract(moved);
  top->damage.unite(waiting);
  if (!copyGc_) copyGc_ = XCreateGC(display_, top->xwin, 0, nullptr);  // graphics exposures on
  std::vector<XRectangle> parts;
  parts.reserve(static_cast<size_t>(moved.count()));
  for (int i = 0; i < moved.count(); ++i) {
    const RECT r = moved.rect(i);
    parts.push_back(XRectangle{static_cast<short>(toScreen(r.left)), static_cast<short>(toScreen(r.top)),
                               static_cast<unsigned short>(toScreen(r.right - r.left)),
                               static_cast<unsigned short>(toScreen(r.bottom - r.top))});
  }
  XSetClipRectangles(display_, copyGc_, 0, 0, parts.data(), static_cast<int>(parts.size()), Unsorted);
  // The exposures the server sends for this window from here on may show
  // what the copy put there, so they are drawn again (as after a push).
  if (top->pushedFrom == 0) top->pushedFrom = NextRequest(display_);
  lastCopy_ = NextRequest(display_);
  XCopyArea(display_, top->xwin, top->xwin, copyGc_, toScreen(from.left), toScreen(from.top),
            sizeOnScreen(to.right - to.left), sizeOnScreen(to.bottom - to.top), toScreen(to.left), toScreen(to.top));
}

void Backend::copyFellShort(TopLevel& top, const XGraphicsExposeEvent& event) {
  // A later copy may have taken the part that fell short elsewhere in the
  // window before the server said so: the whole window is sent again.
  if (event.serial < lastCopy_) {
    top.damage.unite(RECT{0, 0, top.rect.right - top.rect.left, top.rect.bottom - top.rect.top});
    return;
  }
  top.damage.unite(RECT{fromScreen(event.x), fromScreen(event.y), fromScreen(event.x + event.width + scale_ - 1),
                        fromScreen(event.y + event.height + scale_ - 1)});
}

}  // namespace qoplat::x11
