// Menus: items, states, the menu bar of a window and pop-up tracking.
#include "platform/window/menus.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/system/last_error.h"
#include "platform/text/charcase.h"
#include "platform/window/menu_data.h"
#include "platform/window/nonclient.h"
#include "platform/window/window_state.h"

namespace qoplat::win {
namespace {

// Menus live as long as the process (a menu outlives any window that shows it).
HandleTable<Menu>& menus() {
  // Allocated once and not deleted, so the table stays usable while other static objects are torn
  // down at exit.
  static HandleTable<Menu>* t = new HandleTable<Menu>;
  return *t;
}

// For calls made by a program: a bad handle sets the last error. Internal lookups go to
// menus().get instead, which leaves a missing menu to the caller's null test.
Menu* findMenu(HMENU h) {
  Menu* m = menus().get(h.id);
  if (!m) SetLastError(ERROR_INVALID_MENU_HANDLE);
  return m;
}

MenuChooser& chooser() {
  static MenuChooser c;
  return c;
}

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;

// Finds an item by position or by command (searching pop-ups too).
MenuItem* locate(HMENU h, UINT item, UINT flags, Menu** owner = nullptr, size_t* index = nullptr) {
  // By position, just this menu is looked at. By command the search is depth first and the first
  // match wins; separators and items that open a pop-up do not match themselves, though a pop-up's
  // contents are searched. `owner` and `index` then name the menu that really holds the item,
  // which may be a nested one, so callers must insert or erase there and not in `h`.
  Menu* m = menus().get(h.id);
  if (!m) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return nullptr;
    if (owner) *owner = m;
    if (index) *index = item;
    return &m->items[item];
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (!it.popup && !(it.flags & MF_SEPARATOR) && it.id == item) {
      if (owner) *owner = m;
      if (index) *index = i;
      return &it;
    }
    if (it.popup)
      if (MenuItem* inner = locate(it.popup, item, flags, owner, index)) return inner;
  }
  return nullptr;
}

MenuItem makeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  MenuItem it;
  // 0x100 is MF_OWNERDRAW here (MF_APPEND belongs to an older call).
  it.flags = flags & ~(MF_BYPOSITION | MF_CHANGE | MF_DELETE | MF_REMOVE);
  // Either `popup` or `id` is filled, and later code tells the two kinds apart by testing `popup`.
  if (flags & MF_POPUP)
    it.popup = HMENU(static_cast<uint32_t>(idOrPopup));
  else
    it.id = idOrPopup;
  // For a bitmap or owner-drawn item the text argument is no string: its pointer value is kept
  // unread in `data`. The item's text stays empty, so it has no mnemonic.
  if (flags & (MF_BITMAP | MF_OWNERDRAW)) it.data = reinterpret_cast<ULONG_PTR>(text);
  else if (!(flags & MF_SEPARATOR) && text) it.text = text;
  return it;
}

void destroyMenu(HMENU h) {
  // The menu leaves the table before its pop-ups are visited. A pop-up reached a second time,
  // through two parents or a loop, is then no longer found and is not deleted twice.
  Menu* m = menus().remove(h.id);
  if (!m) return;
  for (MenuItem& it : m->items)
    if (it.popup) destroyMenu(it.popup);
  delete m;
}

// Opens a pop-up: the owner prepares it, then the chooser's answer or the
// person using the pop-up window picks an item.
UINT runPopup(HMENU popup, HWND owner, int position, bool notify, POINT at, bool fromBar, int* barStep,
              bool windowMenu = false) {
  if (notify)
    SendMessageA(owner, WM_INITMENUPOPUP, static_cast<WPARAM>(popup.id), MAKELPARAM(position, windowMenu ? TRUE : FALSE));
  // The handler of WM_INITMENUPOPUP may have destroyed the pop-up, so the handle is looked up
  // again before use.
  if (!menus().get(popup.id)) return 0;
  // With no chooser set, or one that answers kMenuTrack, the person picks in the pop-up window.
  // Another nonzero answer is taken as a command id and must belong to an enabled item of this
  // pop-up or one nested in it.
  UINT chosen = chooser() ? chooser()(popup, owner) : kMenuTrack;
  if (chosen == kMenuTrack) return trackPopup(popup, owner, at, fromBar, barStep);
  if (!chosen) return 0;
  MenuItem* it = locate(popup, chosen, MF_BYCOMMAND);
  if (!it || !itemEnabled(*it)) return 0;  // a disabled item does nothing
  return chosen;
}

}  // namespace

Menu* menuData(HMENU menu) { return menus().get(menu.id); }

UINT trackWindowMenu(HMENU menu, HWND owner, POINT at) {
  return findMenu(menu) ? runPopup(menu, owner, 0, true, at, false, nullptr, true) : 0;
}

void measureOwnerDrawn(HMENU menu, HWND owner) {
  Menu* m = menus().get(menu.id);
  // The walk goes by index and tests `m` each round, because the message below lets the owner
  // change the menu, which can move or free the items. The reference `it` must not be used after
  // that message.
  for (size_t i = 0; m && i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (!(it.flags & MF_OWNERDRAW) || it.measuredKnown) continue;
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.popup ? it.popup.id : static_cast<UINT>(it.id), 0, 0, it.data};
    // If the owner is gone or leaves the structure alone, the size stays 0 by 0 and still counts
    // as known, so it is not asked for again.
    if (find(owner)) SendMessageA(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    if (!(m = menus().get(menu.id)) || i >= m->items.size()) return;  // the owner changed the menu
    m->items[i].measured = SIZE{static_cast<LONG>(mis.itemWidth), static_cast<LONG>(mis.itemHeight)};
    m->items[i].measuredKnown = true;
  }
}

void drawOwnerDrawn(HWND owner, HMENU menu, const MenuItem& it, HDC dc, const RECT& r, bool selected, UINT action) {
  UINT state = (selected ? ODS_SELECTED : 0) | ((it.flags & MF_GRAYED) ? ODS_GRAYED : 0) |
               ((it.flags & MF_DISABLED) ? ODS_DISABLED : 0) | ((it.flags & MF_CHECKED) ? ODS_CHECKED : 0);
  // For a menu, the window field of the structure carries the menu's handle, and a pop-up item is
  // identified by its pop-up's handle instead of a command id.
  DRAWITEMSTRUCT dis{ODT_MENU, 0, it.popup ? it.popup.id : static_cast<UINT>(it.id), action, state,
                     HWND(menu.id), dc, r, it.data};
  if (find(owner)) SendMessageA(owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
}

unsigned char itemMnemonic(const std::string& t) {
  // Stopping one short of the end ignores a lone "&" at the end of the text. In "Save && E&xit"
  // the doubled pair is stepped over as a whole, and the answer is 'x'.
  for (size_t j = 0; j + 1 < t.size(); ++j) {
    if (t[j] != '&') continue;
    if (t[j + 1] == '&') {
      ++j;
      continue;
    }
    return asciiLower(static_cast<unsigned char>(t[j + 1]));
  }
  return 0;
}

namespace {

// The menu-bar item shown selected: pushed in when its drop-down is open,
// raised when the keys walk the bar.
struct PushedBarItem {
  // One record serves the whole process, so at most one bar item is shown selected at a time; a
  // null window with item -1 means none.
  HWND window;
  int item = -1;
  bool dropped = false;
};

PushedBarItem& pushedBarItem() {
  static PushedBarItem p;
  return p;
}

}  // namespace

void showBarItemSelected(HWND window, int position, bool dropped) {
  PushedBarItem before = pushedBarItem();
  // The new state is stored before anything is redrawn, since drawMenuBar reads it to decide which
  // item gets an edge.
  pushedBarItem() = PushedBarItem{window, position, dropped};
  // The window that had the selection before is redrawn so that it loses its edge; it may have
  // been destroyed meanwhile, hence the lookup.
  if (find(before.window) && before.window != window) DrawMenuBar(before.window);
  // walkMenuBar calls this on each turn of its loop, so an unchanged selection must not repaint
  // the bar.
  if (find(window) && (before.window != window || before.item != position || before.dropped != dropped))
    DrawMenuBar(window);
}

std::vector<RECT> menuBarItemRects(HMENU menu, HWND owner, const RECT& bar) {
  std::vector<RECT> rects;
  measureOwnerDrawn(menu, owner);
  // Looked up after the measuring, whose messages may have changed or destroyed the menu. The
  // result can therefore be empty or differ in length from what the caller saw earlier.
  Menu* m = menus().get(menu.id);
  if (!m) return rects;
  HDC dc = GetDC(nullptr);
  // The same font as in drawMenuBar, so that the measured widths fit the text drawn there.
  HGDIOBJ old = SelectObject(dc, qoplat::gdi::menuFont());
  int x = bar.left;
  for (MenuItem& it : m->items) {
    int width = 0;
    if (it.flags & MF_OWNERDRAW) {
      width = it.measured.cx;
    } else if (it.flags & MF_BITMAP) {
      BITMAP bm{};
      GetObjectA(itemBitmap(it), sizeof bm, &bm);
      // The 8 extra pixels are the 4 that drawMenuBar leaves to the left of the bitmap and 4 to
      // its right.
      width = bm.bmWidth + 8;
    } else {
      RECT r{0, 0, 0, 0};
      DrawTextA(dc, it.text.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
      // Centred drawing splits the 16 extra pixels, 8 on each side. A text 40 wide on a bar
      // starting at 4 gets the span 4 to 60, and the next item starts at 60.
      width = (r.right - r.left) + 16;
    }
    rects.push_back(RECT{x, bar.top, x + width, bar.bottom});
    x += width;
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return rects;
}

void drawMenuBar(HWND window, HDC dc, HMENU menu, const RECT& bar) {
  FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
  std::vector<RECT> rects = menuBarItemRects(menu, window, bar);
  HGDIOBJ old = SelectObject(dc, qoplat::gdi::menuFont());
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < rects.size(); ++i) {
    // Looked up for each item, because drawing an owner-drawn one sends a message whose handler
    // may change the menu. The item is copied for the same reason.
    Menu* m = menus().get(menu.id);
    if (!m || i >= m->items.size()) break;
    MenuItem it = m->items[i];
    RECT r = rects[i];
    bool selected = pushedBarItem().window == window && pushedBarItem().item == static_cast<int>(i);
    bool pushed = selected && pushedBarItem().dropped;
    if (it.flags & MF_OWNERDRAW) {
      // The owner is told of the selection and draws it itself; no edge is added here.
      drawOwnerDrawn(window, menu, it, dc, r, selected, ODA_DRAWENTIRE);
      continue;
    }
    if (pushed) {
      // The item of the open drop-down looks pressed in, its text down and right.
      RECT edge = r;
      DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
      // Moved after the edge is drawn from its own copy, so just the content shifts and the frame
      // stays in place.
      OffsetRect(&r, 1, 1);
    } else if (selected) {
      // The item the keys have reached on the bar stands out raised.
      RECT edge = r;
      DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
    }
    if (it.flags & MF_BITMAP) {
      BITMAP bm{};
      GetObjectA(itemBitmap(it), sizeof bm, &bm);
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ oldBitmap = SelectObject(mem, itemBitmap(it));
      // Centred in height: a bitmap 16 high in a bar 20 high starts 2 pixels down.
      BitBlt(dc, r.left + 4, r.top + ((r.bottom - r.top) - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
      SelectObject(mem, oldBitmap);
      DeleteDC(mem);
      continue;
    }
    SetTextColor(dc, GetSysColor(itemEnabled(it) ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
    DrawTextA(dc, it.text.c_str(), -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  }
  SelectObject(dc, old);
}

// Runs a whole menu session on the window's bar. With `dropDown` the item at `position` opens at
// once; without it the keys walk the bar first. The loop then switches between the two until a
// command is chosen or the menu is left, and the command is posted after the closing messages.
void trackMenuBarItem(HWND window, int position, bool dropDown) {
  Window* w = find(window);
  if (!w) return;
  HMENU bar(static_cast<uint32_t>(w->id));
  Menu* m = menus().get(bar.id);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return;
  // From the bar walked to the drop-downs and back, the keys are the menu's.
  MenuKeys keys;
  // Both messages go out before any item is read, so the program can still bring its menu up to
  // date; the loop below therefore looks the menu up again and checks `position` anew.
  SendMessageA(window, WM_ENTERMENULOOP, FALSE, 0);
  SendMessageA(window, WM_INITMENU, static_cast<WPARAM>(bar.id), 0);
  UINT chosen = 0;
  // Walking from drop-down to drop-down is bounded; each time the keys come
  // back to the bar the person has acted, and the count starts again.
  MSG click{};
  for (int tries = 0; find(window) && tries < 256; ++tries) {
    if (!dropDown) {
      if (!walkMenuBar(window, position, &click)) break;
      dropDown = true;
      tries = 0;
    }
    if (!(m = menus().get(bar.id)) || position < 0 || static_cast<size_t>(position) >= m->items.size()) break;
    // A copy, since the messages sent while the drop-down is open may change the menu's items.
    MenuItem item = m->items[position];
    if (!item.popup) {
      // A bar item without a drop-down acts as a command itself; when disabled it just ends the
      // menu.
      if (itemEnabled(item)) chosen = static_cast<UINT>(item.id);
      break;
    }
    if (!itemEnabled(item)) break;
    // The pop-up opens under its bar item.
    w = find(window);
    NcLayout l = ncLayout(w);
    std::vector<RECT> rects = menuBarItemRects(bar, window, l.menuBar);
    POINT o = windowOriginOnScreen(w);
    POINT at{o.x + rects[position].left, o.y + rects[position].bottom};
    int step = 0;
    showBarItemSelected(window, position, true);
    chosen = runPopup(item.popup, window, position, true, at, true, &step);
    // No command and no step means the drop-down was dismissed, which leaves the bar as well.
    if (chosen || !step) break;
    if (step == kBackToMenuBar) {
      dropDown = false;  // Esc closed the drop-down: its bar item stays selected
      continue;
    }
    // The larger codes must be tested before the step is used as a distance: 1003 means the item
    // at position 3, while -1 and +1 fall through to the neighbour below.
    if (step >= kToBarItem) {
      position = step - kToBarItem;  // the pointer went on to another bar item
      continue;
    }
    int count = static_cast<int>(m->items.size());
    // Adding `count` keeps the left side from going negative, as % would keep the sign. With 3
    // items, -1 from position 0 gives 2, and +1 from position 2 gives 0.
    position = (position + step + count) % count;  // Left and Right walk the bar
  }
  showBarItemSelected(nullptr, -1, false);
  if (find(window)) SendMessageA(window, WM_EXITMENULOOP, FALSE, 0);
  // Posted, not sent, so the command is handled after this function has returned and given up its
  // hold on the keys.
  if (chosen && find(window)) PostMessageA(window, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  if (click.message && find(click.hwnd)) DispatchMessageA(&click);  // the click that left the menu
}

int menuBarItemAt(HWND window, POINT screen) {
  Window* w = find(window);
  if (!w || !w->id) return -1;
  NcLayout l = ncLayout(w);
  POINT o = windowOriginOnScreen(w);
  // The bar's rectangles are relative to the window's outer corner, not its client area, so the
  // screen point is brought there first. PtInRect leaves out the right edge, so a point on the
  // border of two items belongs to the right one.
  POINT at{screen.x - o.x, screen.y - o.y};
  std::vector<RECT> rects = menuBarItemRects(HMENU(static_cast<uint32_t>(w->id)), window, l.menuBar);
  for (size_t i = 0; i < rects.size(); ++i)
    if (PtInRect(&rects[i], at)) return static_cast<int>(i);
  return -1;
}

int menuBarMnemonic(HMENU menu, unsigned char key) {
  Menu* m = menus().get(menu.id);
  if (!m) return -1;
  // The first match wins, disabled items included; trackMenuBarItem refuses those later. The test
  // of `c` keeps items without a mnemonic from matching a key of 0.
  for (size_t i = 0; i < m->items.size(); ++i)
    if (unsigned char c = itemMnemonic(m->items[i].text); c && c == asciiLower(key)) return static_cast<int>(i);
  return -1;
}

void menuWindowDestroyed(Window* w) {
  systemMenuWindowDestroyed(w->self);
  // `id` holds a menu handle just for windows that are not children; a child's value must not be
  // taken for one. The bar is destroyed with its window, pop-ups included, and `id` is cleared so
  // the dead handle is not used again.
  if (!(w->style & WS_CHILD) && w->id) {
    destroyMenu(HMENU(static_cast<uint32_t>(w->id)));
    w->id = 0;
  }
}

}  // namespace qoplat::win

namespace qoplat {
// Replaces the chooser for all pop-ups; an empty one hands them back to the person using the
// pop-up window.
void setMenuChooser(MenuChooser c) { win::chooser() = std::move(c); }
}  // namespace qoplat

using namespace qoplat::win;

extern "C" {

HMENU CreateMenu(void) { return HMENU(menus().add(new Menu)); }

HMENU CreatePopupMenu(void) {
  Menu* m = new Menu;
  m->isPopup = true;
  return HMENU(menus().add(m));
}

BOOL DestroyMenu(HMENU menu) {
  if (!findMenu(menu)) return FALSE;
  destroyMenu(menu);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return menus().get(menu.id) != nullptr; }

// A pop-up added here goes with this menu when it is destroyed, so it must not be destroyed
// separately unless RemoveMenu detaches it first.
BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  Menu* m = findMenu(menu);
  if (!m) return FALSE;
  m->items.push_back(makeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  Menu* m = findMenu(menu);
  if (!m) return FALSE;
  Menu* owner = m;
  size_t index = m->items.size();
  // A position of -1 appends without a search. By command, the new item goes before the one found,
  // in the pop-up that holds it, and an unknown command fails. By position, 7 in a menu of 3 items
  // inserts at index 3.
  if (position != static_cast<UINT>(-1) && !locate(menu, position, flags, &owner, &index)) {
    if (!(flags & MF_BYPOSITION)) return FALSE;
    owner = m;
    index = m->items.size();  // past the end: appended
  }
  owner->items.insert(owner->items.begin() + static_cast<ptrdiff_t>(index), makeItem(flags, idOrPopup, text));
  return TRUE;
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCSTR text) {
  // The item is rebuilt from the arguments, so its check mark, greying and measured size are not
  // carried over; the caller passes the state bits it wants to keep.
  MenuItem* it = locate(menu, position, flags);
  if (!it) return FALSE;
  *it = makeItem(flags, idOrPopup, text);
  return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  Menu* owner = nullptr;
  size_t index = 0;
  if (!locate(menu, position, flags, &owner, &index)) return FALSE;
  // The item goes but its pop-up stays alive, and the caller becomes responsible for destroying
  // it. DeleteMenu destroys it too.
  owner->items.erase(owner->items.begin() + static_cast<ptrdiff_t>(index));
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  Menu* owner = nullptr;
  size_t index = 0;
  MenuItem* it = locate(menu, position, flags, &owner, &index);
  if (!it) return FALSE;
  // Taken before the erase, which leaves `it` pointing at another item or past the end.
  HMENU popup = it->popup;
  owner->items.erase(owner->items.begin() + static_cast<ptrdiff_t>(index));
  if (popup) destroyMenu(popup);
  return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  // `check` does double duty: its MF_BYPOSITION bit says how to find the item, its MF_CHECKED bit
  // is the new state. The old bit is returned, or -1 when there is no such item.
  MenuItem* it = locate(menu, item, check);
  if (!it) return static_cast<DWORD>(-1);
  DWORD old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return old;
}

BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags) {
  bool found = false;
  for (UINT i = first; i <= last; ++i) {
    MenuItem* it = locate(menu, i, flags);
    if (!it) continue;
    if (i == check) {
      it->flags |= MF_CHECKED;
      found = true;
    } else {
      it->flags &= ~MF_CHECKED;
    }
    // Leaves before the increment, so a `last` of the largest UINT cannot wrap `i` to 0 and loop
    // forever.
    if (i == last) break;
  }
  return found;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuItem* it = locate(menu, item, enable);
  if (!it) return -1;
  // The answer is the earlier greyed and disabled bits, not success: 0 means the item was enabled,
  // -1 that it was not found.
  BOOL old = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuItem* it = locate(menu, item, flags);
  if (!it) return static_cast<UINT>(-1);
  UINT state = it->flags & (kStateBits | MF_SEPARATOR | MF_POPUP | MF_MENUBREAK | MF_MENUBARBREAK);
  if (it->popup) {
    Menu* sub = menus().get(it->popup.id);
    // For a pop-up the low byte keeps the flags and the bits above it hold the number of items, so
    // the higher flags are cut off to make room. Five items with just MF_POPUP (0x10) set give
    // 0x0510.
    state = (state & 0xFF) | (static_cast<UINT>(sub ? sub->items.size() : 0) << 8);
  }
  return state;
}

int GetMenuItemCount(HMENU menu) {
  Menu* m = findMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
  Menu* m = menus().get(menu.id);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return static_cast<UINT>(-1);
  const MenuItem& it = m->items[position];
  return it.popup ? static_cast<UINT>(-1) : static_cast<UINT>(it.id);
}

HMENU GetSubMenu(HMENU menu, int position) {
  Menu* m = menus().get(menu.id);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return nullptr;
  return m->items[position].popup;
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  MenuItem* it = locate(menu, item, flags);
  if (!it) return 0;
  // Without a usable buffer the full length is returned. Otherwise the text is cut to leave room
  // for the NUL: "Open" into 3 bytes gives "Op" and the answer 2.
  if (!buffer || size <= 0) return static_cast<int>(it->text.size());
  int n = std::min<int>(static_cast<int>(it->text.size()), size - 1);
  std::memcpy(buffer, it->text.data(), n);
  buffer[n] = 0;
  return n;
}

BOOL SetMenu(HWND window, HMENU menu) {
  Window* w = findOrFail(window);
  if (!w || (w->style & WS_CHILD)) return FALSE;
  if (menu && !findMenu(menu)) return FALSE;
  // The handle shares the field that holds a child's id, which is why children are refused above.
  // The menu set before is not destroyed and stays with the caller; a null menu takes the bar
  // away.
  w->id = menu.id;
  // Adding or removing a bar changes the room left for the client area, so the frame is worked out
  // again without moving or resizing the window.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

HMENU GetMenu(HWND window) {
  Window* w = findOrFail(window);
  if (!w || (w->style & WS_CHILD)) return nullptr;
  return HMENU(static_cast<uint32_t>(w->id));
}

BOOL DrawMenuBar(HWND window) {
  Window* w = findOrFail(window);
  if (!w) return FALSE;
  w->frameNeeded = true;
  sendFramePaint(w);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!findMenu(menu) || !findOrFail(owner)) return FALSE;
  bool notify = !(flags & TPM_NONOTIFY);
  if (notify) SendMessageA(owner, WM_ENTERMENULOOP, TRUE, 0);
  POINT at = popupMenuOrigin(menu, owner, flags, POINT{x, y});
  UINT chosen = runPopup(menu, owner, 0, notify, at, false, nullptr);
  if (notify && find(owner)) SendMessageA(owner, WM_EXITMENULOOP, TRUE, 0);
  // With TPM_RETURNCMD the command is the answer, 0 when dismissed, and no WM_COMMAND follows.
  // Without it the answer is TRUE even if nothing was chosen.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && !(flags & TPM_NONOTIFY)) PostMessageA(owner, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return TRUE;
}
}

// Accelerator tables.
namespace qoplat::win {
namespace {

struct AccelTable {
  std::vector<ACCEL> entries;
};

HandleTable<AccelTable>& accels() {
  static HandleTable<AccelTable>* t = new HandleTable<AccelTable>;
  return *t;
}

}  // namespace
}  // namespace qoplat::win

extern "C" {

HACCEL CreateAcceleratorTableA(ACCEL* entries, int count) {
  if (!entries || count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* t = new AccelTable;
  // The entries are copied, so the caller may free its array at once, as LoadAcceleratorsA does
  // with its local vector.
  t->entries.assign(entries, entries + count);
  return HACCEL(accels().add(t));
}

BOOL DestroyAcceleratorTable(HACCEL table) {
  AccelTable* t = accels().remove(table.id);
  delete t;
  return t != nullptr;
}

int CopyAcceleratorTableA(HACCEL table, ACCEL* out, int count) {
  AccelTable* t = accels().get(table.id);
  if (!t) return 0;
  int n = static_cast<int>(t->entries.size());
  // A null `out` asks for the number of entries, so the caller can size its array.
  if (!out) return n;
  n = std::min(n, count);
  for (int i = 0; i < n; ++i) out[i] = t->entries[i];
  return n;
}

int TranslateAcceleratorA(HWND window, HACCEL table, MSG* msg) {
  AccelTable* t = accels().get(table.id);
  if (!t || !msg || !find(window)) return 0;
  bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  bool charMsg = msg->message == WM_CHAR || msg->message == WM_SYSCHAR;
  if (!keyDown && !charMsg) return 0;
  bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  for (const ACCEL& a : t->entries) {
    bool match;
    // A virtual-key entry needs the exact modifiers: one for Ctrl+S does not fire while Shift is
    // also down. A character entry compares just Alt, as Shift and Ctrl have already shaped the
    // character.
    if (a.fVirt & FVIRTKEY) {
      match = keyDown && a.key == (msg->wParam & 0xFFFF) && shift == !!(a.fVirt & FSHIFT) &&
              ctrl == !!(a.fVirt & FCONTROL) && alt == !!(a.fVirt & FALT);
    } else {
      match = charMsg && a.key == (msg->wParam & 0xFF) && alt == !!(a.fVirt & FALT);
    }
    if (!match) continue;
    Window* w = find(window);
    HMENU bar = (w && !(w->style & WS_CHILD)) ? HMENU(static_cast<uint32_t>(w->id)) : HMENU();
    if (menus().get(bar.id)) {
      // Gives the program the chance to grey items before the command is tested, just as when the
      // menu is opened.
      SendMessageA(window, WM_INITMENU, static_cast<WPARAM>(bar.id), 0);
      MenuItem* it = locate(bar, a.cmd, MF_BYCOMMAND);
      if (it && !itemEnabled(*it)) return 1;  // a disabled command is eaten without WM_COMMAND
    }
    // The high word 1 tells the program the command came from an accelerator; menu choices post 0
    // there. The window is looked up again, as the WM_INITMENU handler may have destroyed it.
    if (find(window)) SendMessageA(window, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return 1;
  }
  return 0;
}
}
