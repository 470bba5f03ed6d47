/*
 * Runs a popup with an 8 by 8 grid of colours and reports the picked one to its owner with a
 * kColorChosen message. ShowColor makes the popup on first use and later moves and shows the same
 * one again, for it is hidden, not destroyed, when it loses activation or a grid colour is picked.
 * ColorProc finds the cColor through the window's extra bytes and passes it the paint, mouse and
 * button messages. Cells are stored in client coordinates with a margin of 4, while the mouse
 * methods count from the grid's corner.
 */
#include "plugins/calendar/color_picker.h"

#include "platform/controls/button.h"
#include "platform/dialogs/common_dialogs.h"
#include "platform/system/modules.h"
#include "platform/window/caret.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window_styles.h"
#include "plugins/calendar/calendar_texts.h"

namespace {

constexpr char kColorClass[] = "color";

// Rows run from dark to light through one hue each, greys first.
constexpr uint32_t kPalette[8][8] = {
    {0x000000, 0x404040, 0x606060, 0x808080, 0xA0A0A0, 0xC0C0C0, 0xE0E0E0, 0xFFFFFF},
    {0x400000, 0x800000, 0xC00000, 0xFF0000, 0xFF3333, 0xFF6666, 0xFF9999, 0xFFCCCC},
    {0x402000, 0x804000, 0xC06000, 0xFF8000, 0xFF9933, 0xFFB366, 0xFFCC99, 0xFFE6CC},
    {0x404000, 0x808000, 0xC0C000, 0xFFFF00, 0xFFFF33, 0xFFFF66, 0xFFFF99, 0xFFFFCC},
    {0x004000, 0x008000, 0x00C000, 0x00FF00, 0x33FF33, 0x66FF66, 0x99FF99, 0xCCFFCC},
    {0x004040, 0x008080, 0x00C0C0, 0x00FFFF, 0x33FFFF, 0x66FFFF, 0x99FFFF, 0xCCFFFF},
    {0x000040, 0x000080, 0x0000C0, 0x0000FF, 0x3333FF, 0x6666FF, 0x9999FF, 0xCCCCFF},
    {0x400040, 0x800080, 0xC000C0, 0xFF00FF, 0xFF33FF, 0xFF66FF, 0xFF99FF, 0xFFCCFF},
};

cColor* pickerOf(HWND window) { return reinterpret_cast<cColor*>(GetWindowLongPtrA(window, 0)); }

LRESULT CALLBACK ColorProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    auto* picker = static_cast<cColor*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(picker));
    if (picker) picker->onCreate(window);
  } else if (cColor* picker = pickerOf(window)) {
    switch (message) {
      case WM_PAINT: {
        PaintScope painting(window);
        HDC dc = painting.dc();
        picker->onDraw(dc);
        return 0;
      }
      case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) ShowWindow(window, SW_HIDE);
        break;
      case WM_MOUSEMOVE: picker->mousemove(GET_X_LPARAM(lParam) - 4, GET_Y_LPARAM(lParam) - 4); break;
      case WM_LBUTTONDOWN: picker->mousedown(GET_X_LPARAM(lParam) - 4, GET_Y_LPARAM(lParam) - 4); break;
      case WM_COMMAND:
        if (LOWORD(wParam) == cColor::kOtherButtonId) picker->onOther();
        break;
      // The popup member keeps its old value after this, so ShowColor and the destructor ask
      // IsWindow before using it.
      case WM_DESTROY: SetWindowLongPtrA(window, 0, 0); break;
      default: break;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

// The table holds 0xRRGGBB but a COLORREF has red in the low byte, so the parts are repacked:
// 0xFF8000 gives RGB(255, 128, 0), which is 0x0080FF. Row and column must be 0 to 7; nothing here
// checks them.
COLORREF paletteColor(int row, int col) {
  const uint32_t rgb = kPalette[row][col];
  return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

cColor::cColor() { regClass(); }

cColor::~cColor() {
  UnregisterClassA(kColorClass, module);
  if (popup && IsWindow(popup)) {
    // Detaches the object first, so the messages sent by DestroyWindow no longer reach it.
    SetWindowLongPtrA(popup, 0, 0);
    DestroyWindow(popup);
  }
}

// Copies handle values, not windows: afterwards both objects name the same popup, and its messages
// still go to the object that created it.
cColor& cColor::operator=(const cColor& other) {
  module = other.module;
  popup = other.popup;
  owner = other.owner;
  otherButton = other.otherButton;
  size = other.size;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) cells[r][c] = other.cells[r][c];
  hoverCol = other.hoverCol;
  hoverRow = other.hoverRow;
  current = other.current;
  selCol = other.selCol;
  selRow = other.selRow;
  id = other.id;
  inPalette = other.inPalette;
  custom = other.custom;
  return *this;
}

void cColor::regClass() {
  // The module the class and the popup go under: none of the system's
  // files, so the process's own (null) for both.
  module = GetModuleHandleA("qoextra.dll");
  WNDCLASSA probe{};
  // The class is shared, so a cColor made while it is registered leaves it as it is.
  if (GetClassInfoA(module, kColorClass, &probe)) return;
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS | CS_OWNDC | CS_SAVEBITS;
  wc.lpfnWndProc = ColorProc;
  wc.cbWndExtra = sizeof(void*);
  wc.hInstance = module;
  wc.hCursor = LoadCursorA(HINSTANCE(), IDC_ARROW);
  wc.hbrBackground = HBRUSH(static_cast<uint32_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = kColorClass;
  RegisterClassA(&wc);
}

// Looks for current among the palette cells. The palette has no colour twice, so at most one cell
// ends up pressed; with none, inPalette stays 0 and onDraw shows the colour in a square of its
// own.
void cColor::markCurrent() {
  inPalette = 0;
  selCol = selRow = -1;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      cells[r][c].pressed = paletteColor(r, c) == current;
      if (cells[r][c].pressed) {
        selRow = r;
        selCol = c;
        inPalette = 1;
      }
    }
}

HWND cColor::ShowColor(int x, int y, HWND ownerWindow, COLORREF colour, unsigned newId, COLORREF* customColors) {
  custom = customColors;
  current = colour;
  owner = ownerWindow;
  id = newId;
  selCol = selRow = -1;
  RECT ownerRect{};
  GetWindowRect(owner, &ownerRect);
  // The desktop's client area is the screen.
  const RECT desktop{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  int left = ownerRect.left + x, top = ownerRect.top + y;
  // Pushes the popup back inside the right and bottom screen edges: on a screen 1024 wide, left
  // 900 becomes 1024 - 158 = 866.
  if (left + kWidth > desktop.right) left = desktop.right - kWidth;
  if (top + kHeight > desktop.bottom) top = desktop.bottom - kHeight;
  if (popup && IsWindow(popup)) {
    markCurrent();
    // The flags make the call ignore the zero size and skip drawing. The InvalidateRect below then
    // erases the frame of the former choice, which onDraw does not clear itself.
    SetWindowPos(popup, HWND(), left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
    InvalidateRect(popup, nullptr, TRUE);
  } else {
    // WM_CREATE arrives inside this call, so onCreate has already filled the cells and set popup
    // when it returns.
    popup = CreateWindowExA(WS_EX_DLGMODALFRAME, kColorClass, kColorClass, WS_POPUP, left, top, kWidth, kHeight, owner,
                            HMENU(), module, this);
  }
  ShowWindow(popup, SW_SHOW);
  return popup;
}

void cColor::onCreate(HWND window) {
  popup = window;
  RECT r{};
  GetWindowRect(window, &r);
  // The width of 158 less 8 for the margins leaves 150, and 150 / 8 gives cells of 18. The
  // button's place follows from it: row 7 starts at 7 * 18 + 4 = 130, so the button sits at 130 +
  // 18 + 10 = 158.
  size = (r.right - r.left - 8) / 8;
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) cells[row][col] = Cell{col * size + 4, row * size + 4, 0};
  markCurrent();
  otherButton = CreateWindowExA(0, "BUTTON", qocal::kOtherColours, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 4,
                                cells[7][0].y + size + 10, 76, 20, window,
                                HMENU(static_cast<uint32_t>(kOtherButtonId)), module, nullptr);
}

COLORREF cColor::SelectColor(COLORREF* colour) {
  const COLORREF before = *colour;
  CHOOSECOLORA cc{};
  cc.lStructSize = sizeof cc;
  cc.hwndOwner = owner;
  cc.rgbResult = *colour;
  // The dialog reads and updates 16 custom colours here, so the caller's array must hold that many
  // and still exist when the dialog opens.
  cc.lpCustColors = custom;
  cc.Flags = CC_FULLOPEN | CC_RGBINIT;
  if (ChooseColorA(&cc)) *colour = cc.rgbResult;
  return before;
}

void cColor::onOther() {
  // On cancel current stays as it was, and the owner is still sent it.
  SelectColor(&current);
  SendMessageA(owner, kColorChosen, WPARAM(id), LPARAM(current));
}

// Draws the edge in one run from the top right corner: left and down with the first pen, then
// right and up with the second. LineTo leaves out its end point, so the two pens meet without a
// gap or an overdrawn corner.
void cColor::frame(HDC dc, int x, int y, COLORREF topLeft, COLORREF bottomRight) {
  const int right = x + size - 1, bottom = y + size - 1;
  HPEN first = CreatePen(PS_SOLID, 1, topLeft);
  HPEN second = CreatePen(PS_SOLID, 1, bottomRight);
  HGDIOBJ old = SelectObject(dc, first);
  MoveToEx(dc, right, y, nullptr);
  LineTo(dc, x, y);
  LineTo(dc, x, bottom);
  SelectObject(dc, second);
  LineTo(dc, right, bottom);
  LineTo(dc, right, y);
  SelectObject(dc, old);
  DeleteObject(first);
  DeleteObject(second);
}

void cColor::buttonup(HDC dc, int x, int y) { frame(dc, x, y, RGB(255, 255, 255), RGB(0, 0, 0)); }
void cColor::buttondown(HDC dc, int x, int y) { frame(dc, x, y, RGB(0, 0, 0), RGB(255, 255, 255)); }
void cColor::buttondown1(HDC dc, int x, int y) { buttondown(dc, x, y); }
// Erases a frame by drawing it in the popup's background colour.
void cColor::buttonclear(HDC dc, int x, int y) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  frame(dc, x, y, face, face);
}

void cColor::colorfill(HDC dc, int x, int y, COLORREF colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
  HBRUSH brush = CreateSolidBrush(colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, brush);
  // Rectangle leaves out its right and bottom edge: with size 18 it covers x + 4 to x + 13, which
  // keeps 4 pixels free on both sides for the frame.
  Rectangle(dc, x + 4, y + 4, x + size - 4, y + size - 4);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

void cColor::onDraw(HDC dc) {
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 8; ++col) {
      const Cell& c = cells[row][col];
      if (c.pressed) buttondown(dc, c.x, c.y);
      colorfill(dc, c.x, c.y, paletteColor(row, col));
    }
  const int line = cells[7][0].y + size + 5;
  HPEN pen = CreatePen(PS_SOLID, 2, GetSysColor(COLOR_BTNHIGHLIGHT));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, 2, line, nullptr);
  LineTo(dc, 150, line);
  SelectObject(dc, old);
  DeleteObject(pen);
  if (!inPalette) colorfill(dc, cells[7][7].x, cells[7][0].y + size + 10, current);
}

// Moves the raised frame from the last hovered cell to the one under the pointer, with -1 for no
// cell. The selected cell keeps its sunken frame, so it is neither raised nor cleared.
void cColor::mousemove(int x, int y) {
  if (!popup) return;
  const bool inside = x >= 0 && y >= 0 && x < 8 * size && y < 8 * size;
  const int col = inside ? x / size : -1, row = inside ? y / size : -1;
  if (col == hoverCol && row == hoverRow) return;
  HDC dc = GetDC(popup);
  if (hoverCol >= 0 && !(hoverCol == selCol && hoverRow == selRow))
    buttonclear(dc, cells[hoverRow][hoverCol].x, cells[hoverRow][hoverCol].y);
  if (inside && !(col == selCol && row == selRow)) buttonup(dc, cells[row][col].x, cells[row][col].y);
  ReleaseDC(popup, dc);
  hoverCol = col;
  hoverRow = row;
}

void cColor::mousedown(int x, int y) {
  if (!popup || x < 0 || y < 0 || x >= 8 * size || y >= 8 * size) return;
  const int col = x / size < 7 ? x / size : 7, row = y / size < 7 ? y / size : 7;
  // A click on the selected cell does nothing, so the popup stays open.
  if (col == selCol && row == selRow) return;
  HDC dc = GetDC(popup);
  if (selCol >= 0) {
    buttonclear(dc, cells[selRow][selCol].x, cells[selRow][selCol].y);
    cells[selRow][selCol].pressed = 0;
  }
  buttondown(dc, cells[row][col].x, cells[row][col].y);
  ReleaseDC(popup, dc);
  // The new selection is stored before choose, because the owner's handler runs inside that call.
  cells[row][col].pressed = 1;
  selCol = col;
  selRow = row;
  choose(paletteColor(row, col));
}

void cColor::choose(COLORREF colour) {
  SendMessageA(owner, kColorChosen, WPARAM(id), LPARAM(colour));
  ShowWindow(popup, SW_HIDE);
}
