/*
 * Keeps a row of child buttons, places them by an optional show list, fits the bar's size to them
 * and passes their clicks to the parent as command ids. A button's control id is its index in the
 * button array, and the same index finds its command and names it in a show list. New buttons from
 * setItem are not placed until showItem or setButtonSize runs the layout. The layout also records
 * where the separators stand, and painting draws them later from that record.
 */
#include "controls/toolbar.h"

#include <algorithm>

#include "controls/object_window.h"
#include "core/document_messages.h"
#include "core/memory.h"
#include "core/notification.h"
#include "platform/gdi/gdi.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/doc_functions.h"
#include "shell/drawing.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"

namespace {

// Leaves room at the left for the gripper, which paint draws from kGripperX on.
constexpr int kFirstButtonX = 10;
constexpr int kButtonY = 1;
constexpr int kSeparatorWidth = 6;
constexpr int kGripperX = 3;

}  // namespace

cToolbar::cToolbar(HWND parent, unsigned short id, int borderKind) {
  ctrlId = id;
  border = borderKind;
  // hasBorder reads `border`, so that field must be set first. WS_VISIBLE is left out, so the
  // owner has to show the bar.
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (hasBorder() ? WS_BORDER : 0);
  qolSetClassProc("qoTOOLBAR", qoToolbarProc);
  hwnd = CreateWindowExA(0, "qoTOOLBAR", "", style, -100, -100, 100, 100, parent, HMENU(static_cast<uint32_t>(id)),
                         qolObjects().instance, this);
}

cToolbar::~cToolbar() {
  // The buttons go first, while their windows still exist; destroying the bar's window would
  // destroy its child windows with it.
  deleteButtons();
  qo_free(showList);
  if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
}

cToolbar* newToolbar(HWND parent, unsigned short id, int border) { return new cToolbar(parent, id, border); }

void deleteToolbar(cToolbar* bar) { delete bar; }

// Window style, height and border drawing all ask here, which keeps the reserved frame and what is
// drawn in it in step.
bool cToolbar::hasBorder() const { return border == 1 || border == 2 || border == 3 || border == 5; }

void cToolbar::deleteButtons() {
  for (int i = 0; i < count; ++i) {
    deleteButton(buttons[i]);
    buttons[i] = nullptr;
  }
  count = 0;
}

void cToolbar::setItem(const TBITEM* items, int n) {
  // An unusable argument leaves the present buttons in place.
  if (n <= 0 || !items) return;
  deleteButtons();
  for (int i = 0; i < std::min(n, kMaxButtons); ++i) {
    // The index serves as the control id, so the WM_COMMAND of a click brings it back for the
    // lookup in `commands`.
    cButton* b = newButton(hwnd, static_cast<unsigned short>(i), 0, items[i].kind == 1 ? kButtonAutoRepeat : 0);
    b->setBitmap(items[i].bitmap, nullptr);
    b->setComment(items[i].comment);
    b->setFocusable(0);
    buttons[i] = b;
    commands[i] = items[i].command;
    // Raised only when the button is complete, so each index below `count` has a button and a
    // command.
    count = i + 1;
  }
}

void cToolbar::showItem(const int* list) {
  if (!list) return;
  int n = 0;
  while (list[n] > kListEnd) ++n;
  // The list {0, 1, -1, 2, -9} gives n = 4. An empty list still gets a block of one element,
  // because a null showList means "show all buttons" to the layout, not "show none".
  auto* copy = static_cast<int32_t*>(qo_malloc(unsigned(std::max(n, 1)) * sizeof(int32_t)));
  if (!copy) return;
  std::copy(list, list + n, copy);
  // The old list is freed only once the copy exists; a failed allocation leaves the bar as it was.
  qo_free(showList);
  showList = copy;
  showCount = n;
  layout();
}

void cToolbar::setButtonSize(int cx, int cy) {
  if (cx > 0) buttonCx = cx;
  if (cy > 0) buttonCy = cy;
  // Runs even when neither value was positive, so a call with (0, 0) just repeats the layout.
  layout();
}

void cToolbar::setState(int index, int state) {
  if (index < 0 || index >= count) return;
  switch (state) {
    case 0:
      buttons[index]->enable();
      buttons[index]->setCheck(0);
      break;
    case 1:
      buttons[index]->enable();
      buttons[index]->setCheck(1);
      break;
    case 2:
      // The check mark is left as it is; only states 0 and 1 change it.
      buttons[index]->disable();
      break;
  }
}

int cToolbar::isChecked(int index) const {
  return index >= 0 && index < count ? buttons[index]->isChecked() : 0;
}

void cToolbar::place(int index, int* x) {
  SetWindowPos(buttons[index]->wnd(), nullptr, *x, kButtonY, buttonCx, buttonCy,
               SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
  *x += buttonCx;
}

// Hides all the buttons, places the wanted ones from left to right, then shows those. With buttons
// 23 wide and the list 0, 1, -1, 2, the buttons stand at 10, 33 and 62, the separator at 58, and
// the width becomes 88.
void cToolbar::layout() {
  for (int i = 0; i < count; ++i) buttons[i]->hide();
  separators.removeAll();
  int x = kFirstButtonX;
  bool shown[kMaxButtons] = {};
  if (showList) {
    for (int i = 0; i < showCount; ++i) {
      int entry = showList[i];
      if (entry == kSeparator) {
        separators.append(x + 2);
        x += kSeparatorWidth;
      } else if (entry >= 0 && entry < count) {
        // An index beyond the present buttons takes no room. One listed twice takes room twice,
        // but its button stands at the later place.
        place(entry, &x);
        shown[entry] = true;
      }
    }
  } else {
    for (int i = 0; i < count; ++i) {
      place(i, &x);
      shown[i] = true;
    }
  }
  width = x + 3;
  // One pixel above and one below the buttons, and two more for the frame: 23 gives 25, or 27 with
  // a border.
  height = buttonCy + 2 + (hasBorder() ? 2 : 0);
  for (int i = 0; i < count; ++i)
    if (shown[i]) buttons[i]->show();
  if (hwnd) {
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The separators may stand where buttons stood before.
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // Sent after the new size is stored and applied, so a receiver that asks size() gets the current
  // values.
  cNoti noti;
  noti.send(hwnd, NOTI_TOOLBARSIZED);
}

void cToolbar::paint(HDC dc) {
  const COLORREF high = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
  const int h = buttonCy;
  qoLine(dc, kGripperX, 1, kGripperX, h, high);
  qoLine(dc, kGripperX, 1, kGripperX + 3, 1, high);
  qoLine(dc, kGripperX, h, kGripperX + 3, h, shadow);
  qoLine(dc, kGripperX + 2, 2, kGripperX + 2, h, shadow);
  for (int i = 0; i < separators.count(); ++i) {
    int x = separators[i];
    // A dark line beside a light one looks like a groove. The pair starts 2 pixels into the 6
    // pixel gap and so stands in its middle.
    qoLine(dc, x, 5, x, h - 3, shadow);
    qoLine(dc, x + 1, 5, x + 1, h - 3, high);
  }
}

void cToolbar::drawBorder() {
  if (!hwnd || !hasBorder()) return;
  RECT r;
  GetWindowRect(hwnd, &r);
  // A window device context has its origin at the window's own corner, so the screen rectangle is
  // moved to (0, 0).
  OffsetRect(&r, -r.left, -r.top);
  HDC dc = GetWindowDC(hwnd);
  if (border == 1) {
    HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
    FrameRect(dc, &r, frame);
    DeleteObject(frame);
  } else {
    const COLORREF high = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW);
    // Dark above and left with light below and right looks sunken; the other kinds swap the two
    // and look raised.
    COLORREF topLeft = border == 2 ? shadow : high, bottomRight = border == 2 ? high : shadow;
    qoLine(dc, r.left, r.top, r.right, r.top, topLeft);
    qoLine(dc, r.left, r.top, r.left, r.bottom, topLeft);
    qoLine(dc, r.right - 1, r.top, r.right - 1, r.bottom, bottomRight);
    qoLine(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, bottomRight);
  }
  ReleaseDC(hwnd, dc);
}

LRESULT cToolbar::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PaintScope painting(hwnd);
      HDC dc = painting.dc();
      paint(dc);
      return 0;
    }
    case WM_CONTEXTMENU:
      return SendMessageA(GetParent(hwnd), message, wParam, lParam);
    case WM_NCPAINT: {
      // The default handling paints the plain WS_BORDER frame, so the bar's own border has to be
      // drawn after it.
      LRESULT answer = DefWindowProcA(hwnd, message, wParam, lParam);
      drawBorder();
      return answer;
    }
    case WM_COMMAND: {
      int index = LOWORD(wParam);
      // A click arrives with notification code 0; other codes are dropped, as are ids without a
      // button.
      if (HIWORD(wParam) != 0 || index >= count) return 0;
      return SendMessageA(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(commands[index], 0),
                          static_cast<LPARAM>(static_cast<uint32_t>(hwnd)));
    }
    case DOC_NOTIFY:
      return SendMessageA(GetParent(hwnd), message, wParam, lParam);
    case WM_DESTROY:
      SetWindowLongPtrA(hwnd, 0, 0);
      // Lets the destructor, the layout and drawBorder see that the window is gone.
      hwnd = nullptr;
      return 0;
  }
  return qoDefDocProc(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK qoToolbarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return objectWindowProc<cToolbar>(window, message, wParam, lParam, qoDefDocProc);
}
