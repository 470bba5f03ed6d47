#include "shell/window_placement.h"

#include "platform/gdi/gdi.h"
#include "platform/window/owner_placement.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"

namespace {

void scrollBelow(HWND window, int margin, int dy) {
  UpdateWindow(window);
  RECT area{};
  GetClientRect(window, &area);
  area.top += margin;
  ScrollWindow(window, 0, dy, &area, &area);
}

}  // namespace

extern "C" {

void qoCenterWindow(HWND window) {
  RECT r{};
  if (!GetWindowRect(window, &r)) return;
  int width = r.right - r.left, height = r.bottom - r.top;
  // A dialog stands over the window it belongs to, where the person looks,
  // not off in a corner of a large screen.
  const HWND owner = GetWindow(window, GW_OWNER);
  if (owner && IsWindowVisible(owner) && !IsIconic(owner)) {
    const POINT at = qoplat::placeOverOwner(owner, width, height);
    MoveWindow(window, at.x, at.y, width, height, FALSE);
    return;
  }
  int x = GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2;
  int y = GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2;
  MoveWindow(window, x, y, width, height, FALSE);
}

void qoMoveChildAway(HWND child, int x, int y, int width, int height) {
  RECT left{};
  const HWND parent = GetParent(child);
  const bool shown = parent && IsWindowVisible(child) && GetWindowRect(child, &left);
  if (shown) {
    MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&left), 2);
    // A child already standing there is left alone: a move onto its own
    // place changes nothing but tells it of a move all the same.
    const RECT target{x, y, x + width, y + height};
    if (EqualRect(&left, &target)) return;
  }
  MoveWindow(child, x, y, width, height, FALSE);
  if (!shown) return;
  RECT now{};
  GetWindowRect(child, &now);
  MapWindowPoints(HWND(), parent, reinterpret_cast<POINT*>(&now), 2);
  if (!EqualRect(&left, &now)) InvalidateRect(parent, &left, FALSE);
}

void qoScrollDown(HWND window, int margin, int pixels) { scrollBelow(window, margin, pixels); }

void qoScrollUp(HWND window, int margin, int pixels) { scrollBelow(window, margin, -pixels); }
}
