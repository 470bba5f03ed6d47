// Creating and destroying windows, with the messages and their order.
// Exercised by tests/platform/window_lifecycle_test.cpp.
#include <algorithm>
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/system/last_error.h"
#include "platform/window/backend.h"
#include "platform/window/window_state.h"

namespace qoplat::win {
namespace {

// Builds a window and takes it apart step by step, sending its procedure a message at each stage.
// Creation settles styles and size, registers and links the new Window, runs the creation messages
// in a fixed order and shows the window last. Destruction hides it, moves focus and activation
// away and destroys the windows it owns, then sends WM_DESTROY from the parent down and frees from
// the children up. A handler may destroy windows, so the code keeps the HWND and looks the Window
// up again after sending.
void sendParentNotify(Window* w, UINT event) {
  if (!(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
  HWND child = w->self;
  UINT_PTR id = w->id;
  // Each ancestor hears it, up to the top or to one that asked not to.
  for (Window* p = find(w->parent); p; p = find(p->parent)) {
    HWND ph = p->self;
    // Worked out before the send, because the handler may free this ancestor.
    bool stop = !(p->style & WS_CHILD) || (p->exStyle & WS_EX_NOPARENTNOTIFY);
    SendMessageA(ph, WM_PARENTNOTIFY, MAKEWPARAM(event, id), static_cast<LPARAM>(child.id));
    p = find(ph);
    if (stop || !p) break;
  }
}

void unlink(Window* w) {
  std::vector<HWND>& list = siblingList(w);
  list.erase(std::remove(list.begin(), list.end(), w->self), list.end());
}

// A parent hears WM_DESTROY while its children still exist. The child list is copied because
// handlers may change it during the walk.
void sendDestroy(HWND hwnd) {
  SendMessageA(hwnd, WM_DESTROY, 0, 0);
  Window* w = find(hwnd);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children)
    if (find(c)) sendDestroy(c);
}

// Children go first, so WM_NCDESTROY arrives in the reverse order of WM_DESTROY. A handle that is
// already gone is ignored.
void freeWindow(HWND hwnd) {
  Window* w = find(hwnd);
  if (!w) return;
  std::vector<HWND> children = w->children;
  for (HWND c : children) freeWindow(c);
  w = find(hwnd);
  if (!w) return;
  SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
  w = find(hwnd);
  if (!w) return;
  // Cleaning up after the last message also catches timers and messages that its handler added.
  killWindowTimers(hwnd);
  dropWindowMessages(hwnd);
  caretWindowDestroyed(hwnd);
  mouseWindowDestroyed(hwnd);
  WindowSystem& s = state();
  if (s.focus == hwnd) s.focus = nullptr;
  if (s.active == hwnd) s.active = nullptr;
  if (s.capture == hwnd) s.capture = nullptr;
  if (w->ownDc) qoplat::gdi::deleteOwnedDc(w->ownDc);
  if (!w->parent) displayBackend().topLevelDestroyed(hwnd);
  // The Window leaves its sibling list and the handle table before the delete, or later lookups
  // would reach freed memory.
  unlink(w);
  if (w->cls) w->cls->windows--;
  state().windows.remove(hwnd.id);
  delete w;
  geometryChanged();
}

}  // namespace
}  // namespace qoplat::win

using namespace qoplat::win;

extern "C" {

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  WindowClass* cls = findClass(className);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window* parentWindow = nullptr;
  if (parent) {
    parentWindow = findOrFail(parent);
    if (!parentWindow) return nullptr;
  }
  if ((style & WS_CHILD) && !parentWindow) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  // A top-level window given a "parent" is owned by that window's top level.
  HWND owner;
  if (!(style & WS_CHILD) && parentWindow) {
    owner = topLevelOf(parentWindow)->self;
    parentWindow = nullptr;
  }
  if (!(style & WS_CHILD)) {
    if (!(style & WS_POPUP)) style |= WS_CLIPSIBLINGS | WS_CAPTION;  // overlapped windows always have these
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so it is compared whole: a popup with
    // only a border does not count.
    if ((style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME) || (exStyle & WS_EX_DLGMODALFRAME))
      exStyle |= WS_EX_WINDOWEDGE;
  }
  // With a work area of 1920 by 1040, an overlapped window lands at 120, 65, and a default width
  // makes it 1440 by 780. The y passed in is ignored.
  if (x == CW_USEDEFAULT) {
    if (!(style & (WS_CHILD | WS_POPUP))) {
      RECT work = qoplat::workArea();
      x = work.right / 16;
      y = work.bottom / 16;
      if (width == CW_USEDEFAULT) {
        width = work.right * 3 / 4;
        height = work.bottom * 3 / 4;
      }
    } else {
      x = y = 0;
    }
  }
  // Still default here means a child, a popup or an explicit x; the height given is dropped too.
  if (width == CW_USEDEFAULT) width = height = 0;
  if (width < 0) width = 0;
  if (height < 0) height = 0;

  Window* w = new Window;
  uint32_t id = state().windows.add(w);
  if (!id) {
    delete w;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  HWND hwnd(id);
  w->self = hwnd;
  w->cls = cls;
  cls->windows++;
  w->proc = cls->proc;
  // Kept hidden while the creation messages run; the local style remembers WS_VISIBLE for the end.
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle;
  w->parent = parentWindow ? parentWindow->self : HWND();
  w->owner = owner;
  w->rect = RECT{x, y, x + width, y + height};
  w->id = static_cast<UINT_PTR>(menu.id);
  w->instance = instance;
  w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
  if (parentWindow) {
    parentWindow->children.push_back(hwnd);  // children join at the bottom: creation order is tab order
  } else {
    placeTopLevelOnTop(w);
  }
  // Needs the style, id and rect set above. It serves until WM_NCCALCSIZE gives the final answer.
  w->client = defaultClientRect(w, w->rect);

  CREATESTRUCTA cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), windowName,
                   className, exStyle};
  if (!(style & WS_CHILD)) {
    MINMAXINFO mmi{};
    mmi.ptMaxSize = POINT{GetSystemMetrics(SM_CXMAXIMIZED), GetSystemMetrics(SM_CYMAXIMIZED)};
    mmi.ptMaxTrackSize = POINT{GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    mmi.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  }
  if (!find(hwnd)) return nullptr;
  // Zero refuses the window, which is freed at once without a WM_DESTROY.
  if (!SendMessageA(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (find(hwnd)) freeWindow(hwnd);
    return nullptr;
  }
  if (!(w = find(hwnd))) return nullptr;
  NCCALCSIZE_PARAMS calc{};
  calc.rgrc[0] = w->rect;
  SendMessageA(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&calc.rgrc[0]));
  if (!(w = find(hwnd))) return nullptr;
  // The answer shares the coordinates of rect, while client is kept relative to the window's
  // corner: a window at 100, 50 with an answer starting at 104, 73 gets a client starting at 4,
  // 23.
  w->client = qoplat::rectOffset(calc.rgrc[0], -w->rect.left, -w->rect.top);
  w->created = true;
  // From here a refusal takes the full DestroyWindow path, WM_DESTROY included.
  if (SendMessageA(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  if (!(w = find(hwnd))) return nullptr;
  SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED,
               MAKELPARAM(w->client.right - w->client.left, w->client.bottom - w->client.top));
  if (!(w = find(hwnd))) return nullptr;
  POINT org{w->rect.left + w->client.left, w->rect.top + w->client.top};
  SendMessageA(hwnd, WM_MOVE, 0, MAKELPARAM(org.x, org.y));
  if (!(w = find(hwnd))) return nullptr;
  sendParentNotify(w, WM_CREATE);
  if (!(w = find(hwnd))) return nullptr;
  // Maximizing shows the window even without WS_VISIBLE.
  if (style & WS_MAXIMIZE) ShowWindow(hwnd, SW_SHOWMAXIMIZED);
  else if (style & WS_VISIBLE) ShowWindow(hwnd, SW_SHOW);
  return find(hwnd) ? hwnd : HWND();
}

HWND CreateWindowA(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width, int height,
                   HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
  return CreateWindowExA(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

BOOL IsWindow(HWND window) { return find(window) != nullptr; }

BOOL DestroyWindow(HWND window) {
  Window* w = findOrFail(window);
  if (!w) return FALSE;
  // A handler that calls DestroyWindow again during the teardown stops here, so the steps run
  // once.
  if (w->destroying) return TRUE;
  w->destroying = true;
  sendParentNotify(w, WM_DESTROY);
  if (!(w = find(window))) return TRUE;
  if (w->style & WS_VISIBLE) {
    if (w->style & WS_CHILD)
      ShowWindow(window, SW_HIDE);
    else
      SetWindowPos(window, nullptr, 0, 0, 0, 0,
                   SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
  }
  if (!(w = find(window))) return TRUE;
  focusLeavesSubtree(w);
  if (state().active == window) {
    // The owner takes over activation only if it exists, is visible and is enabled; otherwise no
    // window is named.
    HWND next = w->owner;
    activate(find(next) && IsWindowVisible(next) && IsWindowEnabled(next) ? next : HWND(), WA_ACTIVE);
  }
  // Windows this one owns go first.
  std::vector<HWND> owned;
  // Collected first, since destroying windows changes the table being walked.
  state().windows.forEach([&](uint32_t, Window* o) {
    if (o->owner == window) owned.push_back(o->self);
  });
  for (HWND o : owned)
    if (find(o)) DestroyWindow(o);
  if (!find(window)) return TRUE;
  sendDestroy(window);
  if ((w = find(window))) menuWindowDestroyed(w);
  freeWindow(window);
  return TRUE;
}
}
