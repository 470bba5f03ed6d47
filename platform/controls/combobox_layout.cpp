// The parts of a combo box: the sunken field with the button at its right
// (the drop-down styles keep the window as high as the field and remember
// the height given as that of the open list), the edit inside the field,
// and the list it creates.
// Exercised by tests/platform/combobox_test.cpp.
#include <algorithm>

#include "platform/controls/combo_box.h"
#include "platform/controls/control_common.h"

namespace qoplat::controls {
namespace {

// Places the parts of a combo box and creates its child windows. create() settles the field's
// height, makes the list and, for the styles with an editable field, the edit, then calls
// layout(), which runs again when the size, the font or the field height changes. The button and
// field rectangles are worked out afresh from the client area at each call, so placing, painting
// and hit-testing agree.
constexpr int kEdge = 2;  // the sunken frame

// CBS_ and LBS_ bits have different values, so each is translated by name; only the scroll bar
// bits, which are window styles, pass through unchanged.
DWORD listStyleFor(DWORD combo) {
  DWORD style = LBS_COMBOBOX | LBS_NOTIFY | (combo & (WS_VSCROLL | WS_HSCROLL));
  if (combo & CBS_SORT) style |= LBS_SORT;
  if (combo & CBS_HASSTRINGS) style |= LBS_HASSTRINGS;
  if (combo & CBS_OWNERDRAWFIXED) style |= LBS_OWNERDRAWFIXED;
  if (combo & CBS_OWNERDRAWVARIABLE) style |= LBS_OWNERDRAWVARIABLE;
  if (combo & CBS_NOINTEGRALHEIGHT) style |= LBS_NOINTEGRALHEIGHT;
  if (combo & CBS_DISABLENOSCROLL) style |= LBS_DISABLENOSCROLL;
  return style;
}

}  // namespace

// The font's height plus one pixel above and one below; a font reporting 0 still gives 1 + 2 = 3.
int ComboBox::fieldItemHeight() const { return std::max<int>(fontMetrics(hwnd, font).tmHeight, 1) + 2; }

RECT ComboBox::buttonRect() const {
  RECT c{};
  GetClientRect(hwnd, &c);
  // Without a button the rectangle has no width and sits at the inner right edge, so fieldRect(),
  // which ends at its left side, spans the whole width.
  if (!dropsDown()) return RECT{c.right - kEdge, kEdge, c.right - kEdge, kEdge};
  return RECT{c.right - kEdge - GetSystemMetrics(SM_CXVSCROLL), kEdge, c.right - kEdge, closedHeight() - kEdge};
}

RECT ComboBox::fieldRect() const {
  RECT b = buttonRect();
  return RECT{kEdge, kEdge, b.left, closedHeight() - kEdge};
}

void ComboBox::layout() {
  RECT c{};
  GetClientRect(hwnd, &c);
  // SetWindowPos sends WM_SIZE, which calls layout() again. While sizing is set, that inner call
  // skips this block and WM_WINDOWPOSCHANGING leaves droppedHeight alone.
  if (dropsDown() && c.bottom != closedHeight() && !sizing) {
    RECT w{};
    GetWindowRect(hwnd, &w);
    sizing = true;
    SetWindowPos(hwnd, nullptr, 0, 0, w.right - w.left, closedHeight() + (w.bottom - w.top - c.bottom),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!ComboBox::of(hwnd)) return;
    sizing = false;
    GetClientRect(hwnd, &c);
  }
  if (edit) {
    RECT f = fieldRect();
    MoveWindow(edit, f.left + 1, f.top + 1, f.right - f.left - 2, f.bottom - f.top - 2, TRUE);
  }
  // CBS_SIMPLE keeps its list in view below the field, with whatever height is left, never
  // negative.
  if (!dropsDown()) MoveWindow(list, 0, closedHeight(), c.right, std::max<int>(c.bottom - closedHeight(), 0), TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

bool ComboBox::create(const CREATESTRUCTA& cs) {
  fieldHeight = fieldItemHeight();
  if (ownerDraw()) {
    // The field's height comes from the owner, asked for item -1.
    MEASUREITEMSTRUCT m{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(hwnd)), static_cast<UINT>(-1),
                        static_cast<UINT>(cs.cx), static_cast<UINT>(fieldHeight), 0};
    SendMessageA(GetParent(hwnd), WM_MEASUREITEM, m.CtlID, reinterpret_cast<LPARAM>(&m));
    if (!ComboBox::of(hwnd)) return false;
    // The owner's answer is held to the same 1 to 255 that CB_SETITEMHEIGHT accepts.
    fieldHeight = std::clamp<int>(static_cast<int>(m.itemHeight), 1, 255);
  }
  // Kept before layout() shrinks the window to its field, after which the full height could no
  // longer be read from it.
  droppedHeight = cs.cy;
  LPVOID self = reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(hwnd.id));
  if (dropsDown()) {
    RECT w{};
    GetWindowRect(hwnd, &w);
    // A pop-up, since a child would be clipped to the combo's own small window. With cy 100 and a
    // closed height of 20, the list gets 80.
    list = CreateWindowExA(WS_EX_TOOLWINDOW, "ComboLBox", nullptr, WS_POPUP | WS_BORDER | listStyleFor(style), w.left,
                           w.bottom, std::max(cs.cx, 1), std::max(cs.cy - closedHeight(), fieldHeight), hwnd, nullptr,
                           cs.hInstance, self);
  } else {
    list = CreateWindowExA(0, "ComboLBox", nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER | listStyleFor(style), 0,
                           closedHeight(), std::max(cs.cx, 1), std::max(cs.cy - closedHeight(), 1), hwnd,
                           HMENU(static_cast<uint32_t>(kListId)), cs.hInstance, self);
  }
  if (!list || !ComboBox::of(hwnd)) return false;
  if (kind() != CBS_DROPDOWNLIST && !createEdit(cs.hInstance)) return false;
  layout();
  return ComboBox::of(hwnd) != nullptr;
}

}  // namespace qoplat::controls
