// The window system's own records: classes, windows and the process-wide
// state (focus, activation, capture). Internal to platform/.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/handles/handle_table.h"
#include "platform/window/scroll_bar_parts.h"
#include "platform/window/window.h"

#ifndef ERROR_INVALID_INDEX
#define ERROR_INVALID_INDEX 1413
#endif
#ifndef ERROR_CLASS_HAS_WINDOWS
#define ERROR_CLASS_HAS_WINDOWS 1412
#endif
#ifndef ERROR_TLW_WITH_WSCHILD
#define ERROR_TLW_WITH_WSCHILD 1406
#endif

namespace qoplat::win {

struct WindowClass {
  ATOM atom = 0;
  std::string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int clsExtra = 0;
  int wndExtra = 0;
  HINSTANCE instance;
  HICON icon;
  HICON iconSmall;
  HCURSOR cursor;
  HBRUSH background;
  std::string menuName;  // "#n" for an integer resource id
  std::vector<unsigned char> extra;
  int windows = 0;  // live windows of the class
};

struct Prop {
  std::string name;  // empty for an atom
  ATOM atom = 0;
  HANDLE data = nullptr;
};

struct Window {
  HWND self;
  WindowClass* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent;  // null for a top-level window
  HWND owner;
  std::vector<HWND> children;  // z-order, topmost first
  RECT rect{};    // window rectangle in the parent's client coordinates (screen for top-level)
  RECT client{};  // client rectangle relative to the window's top-left corner
  RECT restore{};  // rectangle before maximising
  std::string text;
  UINT_PTR id = 0;  // child id, or the menu of a top-level window
  HINSTANCE instance;
  LONG_PTR userData = 0;
  std::vector<unsigned char> extra;
  std::vector<Prop> props;
  Region update;  // client coordinates
  bool eraseNeeded = false;
  bool frameNeeded = false;
  bool frameActive = false;  // the caption drawn active (WM_NCACTIVATE's word)
  bool destroying = false;
  bool created = false;
  ScrollBarState hbar, vbar;
  std::unique_ptr<Region> shape;  // SetWindowRgn: the window's own pixels, window coordinates
  // Top-level windows draw into their own surface, made when first drawn
  // or read (surfaceOf): a window sized or placed while hidden fills none.
  std::unique_ptr<Surface> surface;
  HDC ownDc;                          // CS_OWNDC / CS_CLASSDC: one DC kept for the window's life
  // The geometry stamps of the last change that can alter what this
  // window shows before its children are cut out, and of the last change
  // of its children (see geometrySerial).
  unsigned regionSerial = 0;
  unsigned childrenSerial = 0;
  // What the client area shows of the top-level's surface before the
  // children are cut out, as worked out at stamp `shownSerial`: the start
  // of its own visible region and of its children's.
  Region shown;
  unsigned shownSerial = 0;
};

struct WindowSystem {
  HandleTable<Window> windows;
  std::vector<std::unique_ptr<WindowClass>> classes;
  std::vector<HWND> topLevels;  // z-order, topmost first
  HWND focus;
  HWND active;
  HWND capture;
  HWND locked;  // LockWindowUpdate: drawing in it and its children is held back
  ATOM nextAtom = 0xC000;
  std::vector<std::string> registeredMessages;
  int sendDepth = 0;
};

WindowSystem& state();

// The window of a handle, or null (no error set).
Window* find(HWND hwnd);
// The window of a handle; sets ERROR_INVALID_WINDOW_HANDLE when there is none.
Window* findOrFail(HWND hwnd);

WindowClass* findClass(LPCSTR name);

// The list the window sits in: its parent's children or the top-level list.
std::vector<HWND>& siblingList(Window* w);

// Puts a top-level window at the top of its band of the z-order: above all
// windows if it is topmost, else just below the topmost ones.
void placeTopLevelOnTop(Window* w);
// The part of the window's rectangle that is its own (its SetWindowRgn
// shape), in the coordinates its rectangle is in; `at` is a point there.
Region windowArea(Window* w);
bool windowAreaContains(Window* w, POINT at);

// Geometry helpers.
POINT clientOriginOnScreen(Window* w);
POINT windowOriginOnScreen(Window* w);
Window* topLevelOf(Window* w);
// The surface of a top-level window, made white at the window's size when
// it has none yet.
Surface* surfaceOf(Window* top);
// Offset of the window's top-left corner inside its top-level surface.
POINT windowOriginInSurface(Window* w);
bool isVisibleChain(Window* w);

// Non-client layout by style: border sizes, caption, menu bar, scroll bars.
RECT defaultClientRect(Window* w, const RECT& windowRect);

// Class and window words (extra bytes) of size 2, 4 or 8; out of range
// sets ERROR_INVALID_INDEX and answers 0. Writing answers the old value.
LONG_PTR readExtraWord(const std::vector<unsigned char>& extra, int index, int size);
LONG_PTR writeExtraWord(std::vector<unsigned char>& extra, int index, int size, LONG_PTR value);

// Geometry stamps, so that device contexts recompute a visible region only
// when a change can have altered it. A window's stamp moves on with every
// change of its own place, size, shape, style, order or visibility, of an
// ancestor's, of a sibling's (or an ancestor's sibling's) that it overlaps,
// and of its children's when it clips them; changes that may reach every
// window (a window destroyed or given a new parent, drawing locked) move on
// all stamps at once.
unsigned geometrySerial(HWND window);
// The stamp of what the window shows before its children are cut out.
unsigned placeSerial(Window* w);
void geometryChanged();
// The window's area (its rectangle, shape, style, place in the z-order or
// visibility) changed; `before` is where its rectangle stood (parent client
// coordinates, or the screen's for a top-level window).
void windowAreaChanged(Window* w, const RECT& before, bool wasVisible);

// Cross-file steps of the window system.
void activate(HWND window, int how);            // WA_ACTIVE / WA_CLICKACTIVE; null deactivates
void focusLeavesSubtree(Window* w, bool toParent = true);  // before hiding or destroying w (to its parent), or disabling it (to none)
void killWindowTimers(HWND window);
void dropWindowMessages(HWND window);
void caretWindowDestroyed(HWND window);
// After part of a window's update region was taken away without a paint
// (validated, or moved by a scroll): a caret left for the paint to show is
// drawn now when no paint is due over it any more.
void caretPaintNoLongerDue(HWND window);
void menuWindowDestroyed(Window* w);
void invalidateArea(Window* parent, const RECT& rectInParentClient);  // what a hidden/moved child uncovers
void invalidateWhole(Window* w, bool erase);
// What a window that grew uncovers: its new area and the parts of its
// children there, which were clipped away or never drawn.
void invalidateUncovered(Window* w, const Region& clientRegion);
void sendFramePaint(Window* w);
void mouseWindowDestroyed(HWND window);

// The surface a window draws on, where its (client or whole) origin sits in
// it, and the part of the surface the window may draw (surface coordinates).
bool visibleRegion(HWND hwnd, bool whole, Surface** surface, POINT* origin, Region* vis);
// Drawing changed pixels of the window's top-level surface.
void surfacePainted(HWND hwnd, const RECT& surfaceRect);


}  // namespace qoplat::win
