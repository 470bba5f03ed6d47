// An open pop-up menu: its window, how it is drawn, and the modal loop that
// follows the keyboard and the mouse until an item is chosen or it closes.
#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/keys.h"
#include "platform/window/menu_data.h"
#include "platform/window/message_queue.h"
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

// The item's text before the tab and the accelerator after it.
void splitText(const std::string& text, std::string* label, std::string* accel) {
  size_t tab = text.find('\t');
  *label = text.substr(0, tab);
  *accel = tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

// Item rectangles in the pop-up window's client coordinates; the window size.
std::vector<RECT> layoutItems(const Menu& m, SIZE* size) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, qoplat::gdi::menuFont());
  int labelWidth = 0, accelWidth = 0;
  for (const MenuItem& it : m.items) {
    if (it.flags & MF_SEPARATOR) continue;
    std::string label, accel;
    splitText(it.text, &label, &accel);
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, label.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
    labelWidth = std::max(labelWidth, static_cast<int>(r.right));
    if (!accel.empty()) {
      r = RECT{0, 0, 0, 0};
      DrawTextA(dc, accel.c_str(), -1, &r, DT_SINGLELINE | DT_CALCRECT);
      accelWidth = std::max(accelWidth, static_cast<int>(r.right) + 12);
    }
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  int width = kCheckWidth + labelWidth + accelWidth + kArrowWidth;
  std::vector<RECT> rects;
  int y = kBorder;
  for (const MenuItem& it : m.items) {
    int h = (it.flags & MF_SEPARATOR) ? kSeparatorHeight : itemHeight();
    rects.push_back(RECT{kBorder, y, kBorder + width, y + h});
    y += h;
  }
  size->cx = width + 2 * kBorder;
  size->cy = y + kBorder;
  return rects;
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

void drawItem(HDC dc, const MenuItem& it, RECT r, bool highlighted) {
  if (it.flags & MF_SEPARATOR) {
    int y = r.top + (r.bottom - r.top) / 2 - 1;
    RECT line{r.left + 1, y, r.right - 1, y + 2};
    DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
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
    if (!accel.empty()) DrawTextA(dc, accel.c_str(), -1, &t, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  };
  if (grey && !highlighted) drawTexts(1, GetSysColor(COLOR_3DHILIGHT));  // the embossed look of a greyed item
  drawTexts(0, grey ? GetSysColor(COLOR_GRAYTEXT) : ink);
  COLORREF mark = grey ? GetSysColor(COLOR_GRAYTEXT) : ink;
  if (it.flags & MF_CHECKED) drawCheck(dc, r, mark);
  if (it.popup) drawArrow(dc, r, mark);
}

Level* levelOf(HWND window) {
  if (!current()) return nullptr;
  for (Level& l : current()->levels)
    if (l.window == window) return &l;
  return nullptr;
}

void paintPopup(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT all;
  GetClientRect(window, &all);
  FillRect(dc, &all, GetSysColorBrush(COLOR_MENU));
  DrawEdge(dc, &all, EDGE_RAISED, BF_RECT);
  Level* l = levelOf(window);
  Menu* m = l ? menuData(l->menu) : nullptr;
  if (m) {
    SIZE size;
    std::vector<RECT> rects = layoutItems(*m, &size);
    HGDIOBJ old = SelectObject(dc, qoplat::gdi::menuFont());
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < rects.size(); ++i)
      drawItem(dc, m->items[i], rects[i], static_cast<int>(i) == l->selected);
    SelectObject(dc, old);
  }
  EndPaint(window, &ps);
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
  Menu* m = menuData(menu);
  if (!m) return false;
  SIZE size;
  layoutItems(*m, &size);
  at = fitOnScreen(at, size);
  registerClass();
  t.levels.push_back(Level{menu, nullptr, -1});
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

RECT itemRect(const Level& l, int index) {
  Menu* m = menuData(l.menu);
  SIZE size;
  std::vector<RECT> rects = m ? layoutItems(*m, &size) : std::vector<RECT>{};
  return index >= 0 && static_cast<size_t>(index) < rects.size() ? rects[index] : RECT{0, 0, 0, 0};
}

void select(Tracking& t, size_t depth, int index) {
  Level& l = t.levels[depth];
  if (l.selected == index) return;
  if (l.selected >= 0) {
    RECT r = itemRect(l, l.selected);
    InvalidateRect(l.window, &r, FALSE);
  }
  l.selected = index;
  HWND popupWindow = l.window;
  HMENU menu = l.menu;
  if (index >= 0) {
    RECT r = itemRect(l, index);
    InvalidateRect(popupWindow, &r, FALSE);
  }
  UpdateWindow(popupWindow);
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
  RECT r = itemRect(l, l.selected);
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
    Menu* m = menuData(t.levels[d].menu);
    SIZE size;
    std::vector<RECT> rects = m ? layoutItems(*m, &size) : std::vector<RECT>{};
    POINT p{screen.x - wr.left, screen.y - wr.top};
    for (size_t i = 0; i < rects.size(); ++i)
      if (PtInRect(&rects[i], p)) *index = static_cast<int>(i);
    return true;
  }
  return false;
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
    case VK_RIGHT:
      if (openSubmenu(t, depth, true)) return Act::None;
      if (fromBar && barStep) {
        *barStep = 1;
        return Act::Close;
      }
      return Act::None;
    case VK_LEFT:
      if (depth > 0) {
        closeLevelsAbove(t, depth);
        return Act::None;
      }
      if (fromBar && barStep) {
        *barStep = -1;
        return Act::Close;
      }
      return Act::None;
    case VK_ESCAPE:
      if (depth > 0) {
        closeLevelsAbove(t, depth);
        return Act::None;
      }
      return Act::Close;
    case VK_RETURN:
      return activate(t, depth, l.selected, chosen);
  }
  // A mnemonic letter: one item with it is chosen; several take turns.
  unsigned char key = static_cast<unsigned char>(vk >= 'A' && vk <= 'Z' ? vk - 'A' + 'a' : vk);
  if (!((key >= 'a' && key <= 'z') || (key >= '0' && key <= '9'))) return Act::None;
  std::vector<int> matches;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (!(m->items[i].flags & MF_SEPARATOR) && itemMnemonic(m->items[i].text) == key)
      matches.push_back(static_cast<int>(i));
  if (matches.empty()) return Act::None;
  if (matches.size() == 1) {
    select(t, depth, matches[0]);
    return activate(t, depth, matches[0], chosen);
  }
  auto next = std::upper_bound(matches.begin(), matches.end(), l.selected);
  select(t, depth, next == matches.end() ? matches[0] : *next);
  return Act::None;
}

bool isMouse(UINT msg) {
  return (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || (msg >= WM_NCMOUSEMOVE && msg <= WM_NCMBUTTONDBLCLK);
}

Act onMouse(Tracking& t, const MSG& m, UINT* chosen) {
  size_t depth = 0;
  int index = -1;
  bool inside = hit(t, m.pt, &depth, &index);
  bool down = m.message == WM_LBUTTONDOWN || m.message == WM_RBUTTONDOWN || m.message == WM_NCLBUTTONDOWN ||
              m.message == WM_NCRBUTTONDOWN;
  bool up = m.message == WM_LBUTTONUP || m.message == WM_RBUTTONUP || m.message == WM_NCLBUTTONUP ||
            m.message == WM_NCRBUTTONUP;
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

POINT popupMenuOrigin(HMENU menu, UINT flags, POINT at) {
  Menu* m = menuData(menu);
  if (!m) return at;
  SIZE size;
  layoutItems(*m, &size);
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
    for (;;) {
      if (!IsWindow(owner) || t.levels.empty()) break;
      MSG m;
      if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (!WaitMessage()) break;  // nothing can arrive: dismissed
        continue;
      }
      if (m.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(m.wParam));
        break;
      }
      Act act = Act::None;
      if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) {
        act = onKey(t, static_cast<int>(m.wParam), fromBar, barStep, &chosen);
      } else if (isMouse(m.message)) {
        act = onMouse(t, m, &chosen);
      } else if (m.message == WM_CHAR || m.message == WM_SYSCHAR || m.message == WM_KEYUP ||
                 m.message == WM_SYSKEYUP) {
        // keys belong to the menu while it is open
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
