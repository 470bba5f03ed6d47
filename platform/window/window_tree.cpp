// The window tree: parents, owners, siblings in z-order, enumeration.
// Exercised by tests/platform/window_lifecycle_test.cpp.
#include <algorithm>
#include <cstring>

#include "platform/system/last_error.h"
#include "platform/window/window_state.h"

using namespace qoplat::win;

namespace {

// Walks and edits the window tree, whose links are the parent and owner handles and the child and
// top-level lists. Enumeration runs over copies of these lists and looks each handle up again,
// because a callback may create, destroy or reorder windows. Here each child is reported before
// its own children, and a false from the callback ends the walk at all depths.
bool enumChildren(Window* w, WNDENUMPROC proc, LPARAM lParam) {
  std::vector<HWND> children = w->children;
  for (HWND c : children) {
    Window* cw = find(c);
    if (!cw) continue;
    if (!proc(c, lParam)) return false;
    if ((cw = find(c)) && !enumChildren(cw, proc, lParam)) return false;
  }
  return true;
}

}  // namespace

extern "C" {

// The style bits choose the link: a WS_CHILD window answers its parent, a WS_POPUP window its
// owner, and others null even if they have an owner.
HWND GetParent(HWND window) {
  Window* w = findOrFail(window);
  if (!w) return nullptr;
  if (w->style & WS_CHILD) return w->parent;
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

HWND GetAncestor(HWND window, UINT flags) {
  Window* w = findOrFail(window);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent ? w->parent : GetDesktopWindow();
    case GA_ROOT: return topLevelOf(w)->self;
    case GA_ROOTOWNER: {
      // Climbs to the top level, then to the owner's top level, until a top-level window has no
      // living owner.
      Window* top = topLevelOf(w);
      while (Window* o = find(top->owner)) top = topLevelOf(o);
      return top->self;
    }
  }
  return nullptr;
}

HWND SetParent(HWND child, HWND newParent) {
  Window* w = findOrFail(child);
  if (!w) return nullptr;
  Window* np = nullptr;
  if (newParent && !(np = findOrFail(newParent))) return nullptr;
  // Walks up from the new parent; meeting the window itself means the move would close a loop, and
  // the upward walks would then not end. This also refuses a window as its own parent.
  for (Window* a = np; a; a = find(a->parent))
    if (a == w) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  HWND old = w->parent ? w->parent : GetDesktopWindow();
  bool visible = w->style & WS_VISIBLE;
  // The window is hidden while it still hangs under its old parent and shown again only once the
  // links are changed.
  if (visible) ShowWindow(child, SW_HIDE);
  if (!(w = find(child))) return nullptr;
  // The old list must be taken before w->parent changes, since siblingList goes by that field.
  std::vector<HWND>& list = siblingList(w);
  list.erase(std::remove(list.begin(), list.end(), child), list.end());
  if (np) {
    w->parent = newParent;
    np->children.insert(np->children.begin(), child);
  } else {
    w->parent = nullptr;
    placeTopLevelOnTop(w);
  }
  // A former top-level window drops its own surface, as a child draws into that of its top-level
  // window. If it is top-level afterwards, surfaceOf makes a new one when needed.
  w->surface.reset();
  geometryChanged();
  if (visible) ShowWindow(child, SW_SHOWNA);
  return old;
}

HWND GetDesktopWindow(void) {
  // The desktop is no window of ours; its handle is a fixed id no table slot has.
  return HWND(0xFFFFFu);
}

HWND GetWindow(HWND window, UINT command) {
  Window* w = findOrFail(window);
  if (!w) return nullptr;
  if (command == GW_CHILD) return w->children.empty() ? HWND() : w->children.front();
  if (command == GW_OWNER) return w->owner;
  std::vector<HWND>& list = siblingList(w);
  auto it = std::find(list.begin(), list.end(), window);
  // Lists run from topmost down, so next means below. In a list A, B, C, the window after B is C
  // and the one before it is A; A has none before it and C none after.
  switch (command) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return (it == list.end() || it + 1 == list.end()) ? HWND() : *(it + 1);
    case GW_HWNDPREV: return (it == list.begin() || it == list.end()) ? HWND() : *(it - 1);
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

HWND GetTopWindow(HWND window) {
  if (!window) return state().topLevels.empty() ? HWND() : state().topLevels.front();
  return GetWindow(window, GW_CHILD);
}

// The climb stops at the first window without WS_CHILD, so owners do not count, and a window is
// not its own child.
BOOL IsChild(HWND parent, HWND window) {
  Window* w = find(window);
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = find(w->parent);
  }
  return FALSE;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam) {
  Window* w = parent ? findOrFail(parent) : nullptr;
  if (!proc) return FALSE;
  if (!parent) return EnumWindows(proc, lParam);
  if (!w) return FALSE;
  // The result is dropped: a callback that stops the walk early still leaves TRUE as the answer.
  enumChildren(w, proc, lParam);
  return TRUE;
}

BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam) {
  if (!proc) return FALSE;
  std::vector<HWND> tops = state().topLevels;
  for (HWND t : tops)
    if (find(t) && !proc(t, lParam)) break;
  return TRUE;
}

// A null class or title matches anything, while an unknown class ends the search at once. The
// title must match the stored text exactly, including case, and the topmost match wins.
HWND FindWindowA(LPCSTR className, LPCSTR windowName) {
  WindowClass* cls = className ? findClass(className) : nullptr;
  if (className && !cls) return nullptr;
  for (HWND t : state().topLevels) {
    Window* w = find(t);
    if (!w || (cls && w->cls != cls)) continue;
    if (windowName && w->text != windowName) continue;
    return t;
  }
  return nullptr;
}

BOOL BringWindowToTop(HWND window) {
  return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
}
