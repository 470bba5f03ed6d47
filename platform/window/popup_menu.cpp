// An open pop-up menu: its window, how it is drawn, and the modal loop that
// follows the keyboard and the mouse until an item is chosen or it closes.
// Exercised by tests/platform/menu_items_test.cpp.
// Exercised by tests/platform/menus_test.cpp.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/text/charcase.h"
#include "platform/window/beep.h"
#include "platform/window/keys.h"
#include "platform/window/menu_data.h"
#include "platform/window/message_queue.h"
#include "platform/window/paint.h"
#include "platform/window/window_state.h"

namespace qoplat::win {
namespace {

constexpr int kBorder = 3;       // raised edge plus one pixel of menu colour
constexpr int kCheckWidth = 17;  // column for the check mark
constexpr int kArrowWidth = 17;  // column for the submenu arrow
constexpr int kSeparatorHeight = 9;
constexpr char kClassName[] = "#32768";

// One open level of the menu: the pop-up, its window and the item selected.
struct Level {
  HMENU menu;
  HWND window;
  int selected = -1;
  bool selectionOnly = false;  // repainting for a change of selection
};

struct Tracking {
  HWND owner;
  std::vector<Level> levels;
};

Tracking*& current() {
  static Tracking* t = nullptr;
  return t;
}

int itemHeight() { return GetSystemMetrics(SM_CYMENU); }
constexpr int kBarBreakGap = 6;  // between columns split by MF_MENUBARBREAK, with a line in it

constexpr int kAccelGap = 12;   // between an item's text and its column's accelerators

// The item's text before the tab and the accelerator after it.
void splitText(const std::string& text, std::string* label, std::string* accel) {
  size_t tab = text.find('\t');
  *label = text.substr(0, tab);
  *accel = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// Where the items of a pop-up go: rectangles in its window's client
// coordinates, the column of each (MF_MENUBREAK and MF_MENUBARBREAK start
// new ones), where the accelerators of its column begin (one below
// another, however long each is), the lines between columns and the
// window's size.
struct MenuLayout {
  std::vector<RECT> rects;
  std::vector<int> column;
  std::vector<int> accelLeft;
  std::vector<int> dividers;  // x of each MF_MENUBARBREAK line
  SIZE size{};
};

MenuLayout layoutMenu(HMENU menu, HWND owner) {
  MenuLayout l;
  measureOwnerDrawn(menu, owner);
  Menu* m = menuData(menu);
  if (!m) return l;
  struct Extent {
    int content = 0, accel = 0, height = 0;
  };
  std::vector<Extent> extents;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, qoplat::gdi::menuFont());
  for (MenuItem& it : m->items) {
    Extent e;
    e.height = itemHeight();
    if (it.flags & MF_SEPARATOR) {
      e.height = kSeparatorHeight;
    } else if (it.flags & MF_OWNERDRAW) {
      e.content = it.measured.cx;
      e.height = it.measured.cy;
    } else if (it.flags & MF_BITMAP) {
      BITMAP bm{};
      if (GetObjectA(itemBitmap(it), sizeof bm, &bm)) {
        e.content = bm.bmWidth;
        e.height = bm.bmHeight;
      }
    } else {
      std::string label, accel;
      splitText(it.text, &label, &accel);
      RECT r{0, 0, 0, 0};
      DrawTextA(dc, label.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
      e.content = r.right;
      if (!accel.empty()) {
        r = RECT{0, 0, 0, 0};
        DrawTextA(dc, accel.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
        e.accel = r.right + kAccelGap;
      }
    }
    extents.push_back(e);
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  // Columns: each as wide as its widest item, as tall as its items.
  size_t n = m->items.size();
  int x = kBorder, bottom = kBorder, column = 0;
  for (size_t first = 0; first < n;) {
    size_t end = first + 1;
    while (end < n && !(m->items[end].flags & (MF_MENUBREAK | MF_MENUBARBREAK))) ++end;
    int content = 0, accel = 0;
    for (size_t i = first; i < end; ++i) {
      content = std::max(content, extents[i].content);
      accel = std::max(accel, extents[i].accel);
    }
    int width = kCheckWidth + content + accel + kArrowWidth;
    int y = kBorder;
    for (size_t i = first; i < end; ++i) {
      l.rects.push_back(RECT{x, y, x + width, y + extents[i].height});
      l.column.push_back(column);
      l.accelLeft.push_back(x + kCheckWidth + content + kAccelGap);
      y += extents[i].height;
    }
    bottom = std::max(bottom, y);
    x += width;
    if (end < n && (m->items[end].flags & MF_MENUBARBREAK)) {
      l.dividers.push_back(x + kBarBreakGap / 2 - 1);
      x += kBarBreakGap;
    }
    first = end;
    ++column;
  }
  l.size = SIZE{x + kBorder, bottom + kBorder};
  return l;
}

bool selectable(const MenuItem& it) { return !(it.flags & MF_SEPARATOR) && itemEnabled(it); }

void drawCheck(HDC dc, const RECT& r, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  int x = r.left + 4, y = r.top + (r.bottom - r.top) / 2;
  for (int dy = 0; dy < 3; ++dy) {  // a three-pixel-thick tick
    MoveToEx(dc, x, y - 1 + dy, nullptr);
    LineTo(dc, x + 2, y + 1 + dy);
    LineTo(dc, x + 7, y - 4 + dy);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

void drawArrow(HDC dc, const RECT& r, COLORREF color) {
  HPEN pen = CreatePen(PS_SOLID, 1, color);
  HGDIOBJ old = SelectObject(dc, pen);
  int x = r.right - kArrowWidth + 6, y = r.top + (r.bottom - r.top) / 2;
  for (int i = 0; i < 4; ++i) {  // a solid triangle pointing right
    MoveToEx(dc, x + i, y - 3 + i, nullptr);
    LineTo(dc, x + i, y + 4 - i);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

Level* levelOf(HWND window) {
  if (!current()) return nullptr;
  for (Level& l : current()->levels)
    if (l.window == window) return &l;
  return nullptr;
}

void drawItem(HDC dc, HMENU menu, const MenuItem& it, RECT r, int accelLeft, bool highlighted, UINT action) {
  if (it.flags & MF_SEPARATOR) {
    int y = r.top + (r.bottom - r.top) / 2 - 1;
    RECT line{r.left + 1, y, r.right - 1, y + 2};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
    return;
  }
  if (it.flags & MF_OWNERDRAW) {
    drawOwnerDrawn(current() ? current()->owner : HWND(), menu, it, dc, r, highlighted, action);
    return;
  }
  if (it.flags & MF_BITMAP) {
    // A bitmap item shows its picture, inverted while selected.
    FillRect(dc, &r, GetSysColorBrush(COLOR_MENU));
    BITMAP bm{};
    GetObjectA(itemBitmap(it), sizeof bm, &bm);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ oldBitmap = SelectObject(mem, itemBitmap(it));
    BitBlt(dc, r.left + kCheckWidth, r.top, bm.bmWidth, bm.bmHeight, mem, 0, 0, highlighted ? NOTSRCCOPY : SRCCOPY);
    SelectObject(mem, oldBitmap);
    DeleteDC(mem);
    return;
  }
  FillRect(dc, &r, GetSysColorBrush(highlighted ? COLOR_HIGHLIGHT : COLOR_MENU));
  bool grey = !itemEnabled(it);
  COLORREF ink = GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
  std::string label, accel;
  splitText(it.text, &label, &accel);
  RECT text{r.left + kCheckWidth, r.top, r.right - kArrowWidth, r.bottom};
  auto drawTexts = [&](int dx, COLORREF color) {
    SetTextColor(dc, color);
    RECT t{text.left + dx, text.top + dx, text.right + dx, text.bottom + dx};
    DrawTextA(dc, label.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    t.left = accelLeft + dx;
    if (!accel.empty()) DrawTextA(dc, accel.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  };
  if (grey && !highlighted) drawTexts(1, GetSysColor(COLOR_3DHILIGHT));  // the embossed look of a greyed item
  drawTexts(0, grey ? GetSysColor(COLOR_GRAYTEXT) : ink);
  COLORREF mark = grey ? GetSysColor(COLOR_GRAYTEXT) : ink;
  if (it.flags & MF_CHECKED) drawCheck(dc, r, mark);
  if (it.popup) drawArrow(dc, r, mark);
}

void paintPopup(HWND window) {
  PaintScope painting(window);
  HDC dc = painting.dc();
  RECT all;
  GetClientRect(window, &all);
  FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
  DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
  Level* l = levelOf(window);
  if (l && menuData(l->menu)) {
    HMENU menu = l->menu;
    MenuLayout layout = layoutMenu(menu, current()->owner);
    for (int x : layout.dividers) {
      RECT line{x, kBorder, x + 2, layout.size.cy - kBorder};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
    }
    HGDIOBJ old = SelectObject(dc, qoplat::gdi::menuFont());
    SetBkMode(dc, TRANSPARENT);
    // Only the items the update touches are drawn (owner-drawn ones by their owner).
    UINT action = l->selectionOnly ? ODA_SELECT : ODA_DRAWENTIRE;
    for (size_t i = 0; (l = levelOf(window)) && i < layout.rects.size(); ++i) {
      Menu* m = menuData(menu);
      if (!m || i >= m->items.size() || !RectVisible(dc, &layout.rects[i])) continue;
      MenuItem item = m->items[i];
      drawItem(dc, menu, item, layout.rects[i], layout.accelLeft[i], static_cast<int>(i) == l->selected, action);
    }
    SelectObject(dc, old);
  }
}

LRESULT CALLBACK popupProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: paintPopup(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
  }
  return DefWindowProcA(window, msg, wParam, lParam);
}

void registerClass() {
  static bool done = false;
  if (done) return;
  WNDCLASSA wc{};
  wc.style = CS_SAVEBITS;
  wc.lpfnWndProc = popupProc;
  wc.lpszClassName = kClassName;
  RegisterClassA(&wc);
  done = true;
}

// Keeps the pop-up of the given size on the screen.
POINT fitOnScreen(POINT at, SIZE size) {
  int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
  if (at.x + size.cx > cx) at.x = cx - size.cx;
  if (at.y + size.cy > cy) at.y = cy - size.cy;
  return POINT{std::max(0, static_cast<int>(at.x)), std::max(0, static_cast<int>(at.y))};
}

bool openLevel(Tracking& t, HMENU menu, POINT at) {
  if (!menuData(menu)) return false;
  SIZE size = layoutMenu(menu, t.owner).size;
  at = fitOnScreen(at, size);
  registerClass();
  t.levels.push_back(Level{menu, nullptr, -1, false});
  HWND w = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kClassName, "", WS_POPUP, at.x, at.y, size.cx, size.cy,
                           nullptr, nullptr, nullptr, nullptr);
  t.levels.back().window = w;
  ShowWindow(w, SW_SHOWNOACTIVATE);
  UpdateWindow(w);
  return true;
}

void closeLevelsAbove(Tracking& t, size_t keep) {
  while (t.levels.size() > keep) {
    HWND w = t.levels.back().window;
    t.levels.pop_back();
    if (w) DestroyWindow(w);
  }
}

RECT itemRect(const Tracking& t, const Level& l, int index) {
  MenuLayout layout = layoutMenu(l.menu, t.owner);
  return index >= 0 && static_cast<size_t>(index) < layout.rects.size() ? layout.rects[index] : RECT{0, 0, 0, 0};
}

void select(Tracking& t, size_t depth, int index) {
  Level& l = t.levels[depth];
  if (l.selected == index) return;
  if (l.selected >= 0) {
    RECT r = itemRect(t, l, l.selected);
    InvalidateRect(l.window, &r, FALSE);
  }
  l.selected = index;
  HWND popupWindow = l.window;
  HMENU menu = l.menu;
  if (index >= 0) {
    RECT r = itemRect(t, l, index);
    InvalidateRect(popupWindow, &r, FALSE);
  }
  l.selectionOnly = true;
  UpdateWindow(popupWindow);
  if (Level* again = levelOf(popupWindow)) again->selectionOnly = false;
  Menu* m = menuData(menu);
  if (!m || index < 0 || static_cast<size_t>(index) >= m->items.size()) return;
  const MenuItem& it = m->items[index];
  UINT flags = (it.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR)) | MF_HILITE | (it.popup ? MF_POPUP : 0);
  WPARAM item = it.popup ? static_cast<WPARAM>(index) : static_cast<WPARAM>(it.id);
  SendMessageA(t.owner, WM_MENUSELECT, MAKEWPARAM(item, flags), static_cast<LPARAM>(menu.id));
}

// Opens the selected item's submenu as the next level.
bool openSubmenu(Tracking& t, size_t depth, bool selectFirst) {
  Level& l = t.levels[depth];
  Menu* m = menuData(l.menu);
  if (!m || l.selected < 0 || static_cast<size_t>(l.selected) >= m->items.size()) return false;
  const MenuItem& it = m->items[l.selected];
  if (!it.popup || !itemEnabled(it)) return false;
  if (t.levels.size() > depth + 1 && t.levels[depth + 1].menu == it.popup) return true;
  closeLevelsAbove(t, depth + 1);
  HMENU sub = it.popup;
  int position = l.selected;
  RECT r = itemRect(t, l, l.selected);
  RECT wr;
  GetWindowRect(l.window, &wr);
  SendMessageA(t.owner, WM_INITMENUPOPUP, static_cast<WPARAM>(sub.id), MAKELPARAM(position, FALSE));
  if (!openLevel(t, sub, POINT{wr.left + r.right - kBorder, wr.top + r.top - kBorder})) return false;
  if (selectFirst) {
    Menu* s = menuData(sub);
    for (size_t i = 0; s && i < s->items.size(); ++i)
      if (selectable(s->items[i])) {
        select(t, t.levels.size() - 1, static_cast<int>(i));
        break;
      }
  }
  return true;
}

// The next selectable item from `from` in direction `step` (wrapping), or -1.
int nextSelectable(const Menu& m, int from, int step) {
  int n = static_cast<int>(m.items.size());
  for (int k = 1; k <= n; ++k) {
    int i = from < 0 ? (step > 0 ? k - 1 : n - k) : ((from + step * k) % n + n) % n;
    if (selectable(m.items[i])) return i;
  }
  return -1;
}

// What a click or Enter on an item does: its command (0 for none), or it
// opens the item's submenu.
enum class Act { None, Chosen, Close };

Act activate(Tracking& t, size_t depth, int index, UINT* chosen) {
  Menu* m = menuData(t.levels[depth].menu);
  if (!m || index < 0 || static_cast<size_t>(index) >= m->items.size()) return Act::None;
  const MenuItem& it = m->items[index];
  if (!selectable(it)) return Act::None;
  if (it.popup) {
    openSubmenu(t, depth, true);
    return Act::None;
  }
  *chosen = static_cast<UINT>(it.id);
  return Act::Chosen;
}

// The level and item under a screen point: false when outside every pop-up.
bool hit(const Tracking& t, POINT screen, size_t* depth, int* index) {
  for (size_t d = t.levels.size(); d-- > 0;) {
    RECT wr;
    GetWindowRect(t.levels[d].window, &wr);
    if (!PtInRect(&wr, screen)) continue;
    *depth = d;
    *index = -1;
    std::vector<RECT> rects = layoutMenu(t.levels[d].menu, t.owner).rects;
    POINT p{screen.x - wr.left, screen.y - wr.top};
    for (size_t i = 0; i < rects.size(); ++i)
      if (PtInRect(&rects[i], p)) *index = static_cast<int>(i);
    return true;
  }
  return false;
}

// The item to select in the column beside the selected one (step -1 or +1):
// the one in the same row, or the nearest selectable one; -1 when there is
// no such column.
int besideColumn(const Tracking& t, const Level& l, int step) {
  Menu* m = menuData(l.menu);
  MenuLayout layout = layoutMenu(l.menu, t.owner);
  if (!m || l.selected < 0 || static_cast<size_t>(l.selected) >= layout.column.size()) return -1;
  int column = layout.column[l.selected] + step;
  int row = 0;
  for (int i = l.selected - 1; i >= 0 && layout.column[i] == layout.column[l.selected]; --i) ++row;
  std::vector<int> items;
  for (size_t i = 0; i < layout.column.size(); ++i)
    if (layout.column[i] == column && selectable(m->items[i])) items.push_back(static_cast<int>(i));
  if (items.empty()) return -1;
  int first = static_cast<int>(std::find(layout.column.begin(), layout.column.end(), column) - layout.column.begin());
  for (int i : items)
    if (i >= first + row) return i;
  return items.back();
}

Act onKey(Tracking& t, int vk, bool fromBar, int* barStep, UINT* chosen) {
  size_t depth = t.levels.size() - 1;
  Level& l = t.levels[depth];
  Menu* m = menuData(l.menu);
  if (!m) return Act::Close;
  switch (vk) {
    case VK_DOWN:
    case VK_UP: {
      int i = nextSelectable(*m, l.selected, vk == VK_DOWN ? 1 : -1);
      if (i >= 0) select(t, depth, i);
      return Act::None;
    }
    case VK_RIGHT: {
      if (openSubmenu(t, depth, true)) return Act::None;
      // A submenu the pointer opened has nothing selected yet: Right goes
      // into it, to its first item.
      if (depth > 0 && l.selected < 0) {
        int first = nextSelectable(*m, -1, 1);
        if (first >= 0) select(t, depth, first);
        return Act::None;
      }
      int i = besideColumn(t, l, 1);
      if (i >= 0) {
        select(t, depth, i);
        return Act::None;
      }
      if (fromBar && barStep) {
        *barStep = 1;
        return Act::Close;
      }
      return Act::None;
    }
    case VK_LEFT: {
      int i = besideColumn(t, l, -1);
      if (i >= 0) {
        select(t, depth, i);
        return Act::None;
      }
      if (depth > 0) {
        closeLevelsAbove(t, depth);
        return Act::None;
      }
      if (fromBar && barStep) {
        *barStep = -1;
        return Act::Close;
      }
      return Act::None;
    }
    case VK_ESCAPE:
      if (depth > 0) {
        closeLevelsAbove(t, depth);
        return Act::None;
      }
      if (fromBar && barStep) *barStep = kBackToMenuBar;
      return Act::Close;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU:
    case VK_F10:
      altLetGoAlone();  // Alt leaves the whole menu, and letting it go does not come back to it
      return Act::Close;
    case VK_RETURN:
      return activate(t, depth, l.selected, chosen);
  }
  return Act::None;
}

// A typed character: the item it marks with "&" is chosen (several take
// turns); with none, the owner is asked (WM_MENUCHAR) what to do.
Act onChar(Tracking& t, unsigned char c, UINT* chosen) {
  size_t depth = t.levels.size() - 1;
  Level& l = t.levels[depth];
  HMENU menu = l.menu;
  Menu* m = menuData(menu);
  if (!m) return Act::Close;
  unsigned char key = asciiLower(c);
  std::vector<int> matches;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (!(m->items[i].flags & MF_SEPARATOR) && itemMnemonic(m->items[i].text) == key)
      matches.push_back(static_cast<int>(i));
  if (matches.size() == 1) {
    select(t, depth, matches[0]);
    return activate(t, depth, matches[0], chosen);
  }
  if (!matches.empty()) {
    auto next = std::upper_bound(matches.begin(), matches.end(), l.selected);
    select(t, depth, next == matches.end() ? matches[0] : *next);
    return Act::None;
  }
  LRESULT answer = SendMessageA(t.owner, WM_MENUCHAR, MAKEWPARAM(c, MF_POPUP), static_cast<LPARAM>(menu.id));
  if (t.levels.size() <= depth || t.levels[depth].menu != menu || !(m = menuData(menu))) return Act::Close;
  int item = LOWORD(answer);
  bool valid = item < static_cast<int>(m->items.size());
  switch (HIWORD(answer)) {
    case MNC_CLOSE: return Act::Close;
    case MNC_EXECUTE:
      if (!valid) return Act::None;
      select(t, depth, item);
      return activate(t, depth, item, chosen);
    case MNC_SELECT:
      if (valid) select(t, depth, item);
      return Act::None;
  }
  MessageBeep(0);
  return Act::None;
}

bool isImeMessage(UINT msg) {
  return msg == WM_IME_STARTCOMPOSITION || msg == WM_IME_COMPOSITION || msg == WM_IME_ENDCOMPOSITION ||
         msg == WM_IME_CHAR;
}

bool isMouse(UINT msg) {
  return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

// A drop-down of the bar gives way to the drop-down of another bar item the
// pointer moves or presses on.
bool toOtherBarItem(Tracking& t, const MSG& m, int* barStep) {
  if (!barStep || t.levels.empty()) return false;
  int item = menuBarItemAt(t.owner, m.pt);
  Window* w = item >= 0 ? find(t.owner) : nullptr;
  Menu* bar = w ? menuData(HMENU(static_cast<uint32_t>(w->id))) : nullptr;
  if (!bar || static_cast<size_t>(item) >= bar->items.size()) return false;
  const MenuItem& it = bar->items[static_cast<size_t>(item)];
  if (!it.popup || it.popup == t.levels[0].menu || !itemEnabled(it)) return false;
  *barStep = kToBarItem + item;
  return true;
}

Act onMouse(Tracking& t, const MSG& m, bool fromBar, int* barStep, UINT* chosen) {
  size_t depth = 0;
  int index = -1;
  bool inside = hit(t, m.pt, &depth, &index);
  bool down = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_NCLBUTTONDOWN ||
              m.message == WM_NCRBUTTONDOWN;
  bool up = m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP || m.message == WM_NCLBUTTONUP ||
            m.message == WM_NCRBUTTONUP;
  bool moved = m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE;
  if (!inside && fromBar && (moved || down) && toOtherBarItem(t, m, barStep)) return Act::Close;
  if (!inside) return down ? Act::Close : Act::None;  // a click outside dismisses the menu
  Menu* menu = menuData(t.levels[depth].menu);
  bool onItem = menu && index >= 0 && !(menu->items[index].flags & MF_SEPARATOR);
  if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE || down) {
    closeLevelsAbove(t, depth + 1);
    select(t, depth, onItem ? index : -1);
    if (onItem && menu->items[index].popup) openSubmenu(t, depth, false);
    return Act::None;
  }
  if (up && onItem) return activate(t, depth, index, chosen);
  return Act::None;
}

}  // namespace

POINT popupMenuOrigin(HMENU menu, HWND owner, UINT flags, POINT at) {
  if (!menuData(menu)) return at;
  SIZE size = layoutMenu(menu, owner).size;
  if (flags & TPM_RIGHTALIGN) at.x -= size.cx;
  else if (flags & TPM_CENTERALIGN) at.x -= size.cx / 2;
  if (flags & TPM_BOTTOMALIGN) at.y -= size.cy;
  else if (flags & TPM_VCENTERALIGN) at.y -= size.cy / 2;
  return at;
}

std::vector<HWND> openPopupMenuWindows() {
  std::vector<HWND> out;
  if (current())
    for (const Level& l : current()->levels) out.push_back(l.window);
  return out;
}

UINT trackPopup(HMENU popup, HWND owner, POINT at, bool fromBar, int* barStep) {
  if (current()) return 0;  // one menu at a time
  MenuKeys keys;
  Tracking t;
  t.owner = owner;
  current() = &t;
  UINT chosen = 0;
  if (openLevel(t, popup, at)) {
    if (fromBar) {
      Menu* m = menuData(popup);
      if (m) {
        int first = nextSelectable(*m, -1, 1);
        if (first >= 0) select(t, 0, first);
      }
    }
    bool idleTold = false;
    for (;;) {
      if (!IsWindow(owner) || t.levels.empty()) break;
      // The owner hears once each time the menu is about to wait.
      if (!idleTold && !queueHasWork()) {
        idleTold = true;
        SendMessageA(owner, WM_ENTERIDLE, MSGF_MENU, static_cast<LPARAM>(t.levels.back().window.id));
        continue;
      }
      MSG m;
      if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (!WaitMessage()) break;  // nothing can arrive: dismissed
        continue;
      }
      idleTold = false;
      if (m.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(m.wParam));
        break;
      }
      Act act = Act::None;
      // Keys belong to the menu while it is open: moves, then characters.
      if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
        int vk = static_cast<int>(m.wParam);
        act = onKey(t, vk, fromBar, barStep, &chosen);
        bool moves = vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT || vk == VK_ESCAPE || vk == VK_RETURN;
        if (act == Act::None && !moves && !t.levels.empty()) TranslateMessage(&m);
      } else if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
        act = onChar(t, static_cast<unsigned char>(m.wParam), &chosen);
      } else if (isMouse(m.message)) {
        act = onMouse(t, m, fromBar, barStep, &chosen);
      } else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP) {
      } else if (isImeMessage(m.message) && !MenuKeys::inputMethodKeptOut()) {
        // What the input method builds is typed at the menu: the field
        // behind it must not take it. (One kept out of the menu's keys
        // only settles what was typed in the field before: that is the
        // field's.)
      } else {
        DispatchMessageA(&m);
      }
      if (act != Act::None) break;
    }
  }
  closeLevelsAbove(t, 0);
  current() = nullptr;
  if (IsWindow(owner)) SendMessageA(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  return chosen;
}

}  // namespace qoplat::win
