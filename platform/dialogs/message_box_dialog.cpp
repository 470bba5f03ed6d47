// Exercised by tests/platform/message_box_dialog_test.cpp.
#include "platform/dialogs/message_box_dialog.h"

#include <algorithm>
#include <string>

#include "platform/controls/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/window/owner_placement.h"
#include "platform/window/paint.h"

namespace qoplat {
namespace {

// The classic sizes, in pixels at 96 dots per inch.
constexpr int kMargin = 12;
// The shapes in drawIcon() use fixed offsets drawn for a 32 pixel square, so they must change
// along with this value.
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;

// One message box while it runs. It lives on the stack of runMessageBoxDialog(), which fills in
// the text and buttons; layOut() then sets textRect, and WM_PAINT draws into it. Only the first
// count entries of buttons are valid.
struct Box {
  std::string text;
  UINT type;
  RECT textRect;
  int buttons[4];
  int count;
};

// The ampersand marks the access key. IDRETRY and IDTRYAGAIN read the same but answer to different
// keys, and an unknown id gives an empty label.
const char* buttonText(int id) {
  switch (id) {
    case IDOK: return "확인";
    case IDCANCEL: return "취소";
    case IDABORT: return "중단(&A)";
    case IDRETRY: return "다시 시도(&R)";
    case IDIGNORE: return "무시(&I)";
    case IDYES: return "예(&Y)";
    case IDNO: return "아니요(&N)";
    case IDTRYAGAIN: return "다시 시도(&T)";
    case IDCONTINUE: return "계속(&C)";
  }
  return "";
}

// A stock font, so nobody deletes it. Measuring and painting both use it, which keeps the measured
// rectangle right for the drawn text.
HFONT boxFont() { return HFONT(GetStockObject(DEFAULT_GUI_FONT)); }

// The text's rectangle when it is laid out at most `widest` pixels wide.
SIZE measureText(const std::string& text, int widest) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, boxFont());
  RECT r{0, 0, widest, 0};
  // DT_CALCRECT only measures: it sets the rectangle to the text's extent and draws nothing. The
  // other flags must match those in WM_PAINT, or the lines would break differently from what was
  // measured.
  DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  // The old font goes back before the device context is released.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

void drawCentredText(HDC dc, const RECT& r, const char* text, COLORREF colour) {
  HFONT font = CreateFontA(-22, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, "굴림");
  HGDIOBJ old = SelectObject(dc, font);
  SetTextColor(dc, colour);
  SetBkMode(dc, TRANSPARENT);
  RECT box = r;
  // DT_VCENTER works only together with DT_SINGLELINE.
  DrawTextA(dc, text, -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(font);
}

// The icons, drawn as the classic system pictures.
void drawIcon(HDC dc, UINT icon, int x, int y) {
  // The black pen draws the outline of each shape. Each branch makes its own brush and deselects
  // it again, so that the shared cleanup at the end can delete it.
  RECT r{x, y, x + kIconSize, y + kIconSize};
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HBRUSH brush;
  switch (icon) {
    case MB_ICONHAND: {
      brush = CreateSolidBrush(RGB(255, 0, 0));
      HGDIOBJ oldBrush = SelectObject(dc, brush);
      Ellipse(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
      SelectObject(dc, oldBrush);
      HPEN cross = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
      SelectObject(dc, cross);
      MoveToEx(dc, x + 10, y + 10, nullptr);
      LineTo(dc, x + 22, y + 22);
      MoveToEx(dc, x + 22, y + 10, nullptr);
      LineTo(dc, x + 10, y + 22);
      // The cross pen has to be out of the device context before it is deleted, and the black pen
      // is put back for the common ending.
      SelectObject(dc, pen);
      DeleteObject(cross);
      break;
    }
    case MB_ICONEXCLAMATION: {
      brush = CreateSolidBrush(RGB(255, 255, 0));
      HGDIOBJ oldBrush = SelectObject(dc, brush);
      POINT triangle[3] = {{x + 16, y + 1}, {x + 31, y + 30}, {x + 1, y + 30}};
      Polygon(dc, triangle, 3);
      SelectObject(dc, oldBrush);
      // The sign is centred in the lower part of the triangle, from y + 8 to y + 30, where there
      // is room for it.
      RECT mark{x, y + 8, x + kIconSize, y + 30};
      drawCentredText(dc, mark, "!", RGB(0, 0, 0));
      break;
    }
    default: {  // question and information: a white disc with a blue sign
      brush = CreateSolidBrush(RGB(255, 255, 255));
      HGDIOBJ oldBrush = SelectObject(dc, brush);
      Ellipse(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
      SelectObject(dc, oldBrush);
      drawCentredText(dc, r, icon == MB_ICONQUESTION ? "?" : "i", RGB(0, 0, 255));
      break;
    }
  }
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  DeleteObject(brush);
}

// Reduces the style to one of the four known icons, or 0 for none. Other values under the mask,
// such as MB_USERICON, also give 0, so no space is kept for an icon that would not be drawn.
UINT iconOf(UINT type) {
  UINT icon = type & MB_ICONMASK;
  return icon == MB_ICONHAND || icon == MB_ICONQUESTION || icon == MB_ICONEXCLAMATION || icon == MB_ICONASTERISK
             ? icon
             : 0;
}

bool hasButton(const Box& box, int id) { return std::count(box.buttons, box.buttons + box.count, id) > 0; }

// Sizes the box to its text and buttons and places it.
void layOut(HWND dialog, Box& box) {
  RECT work = workArea();
  UINT icon = iconOf(box.type);
  int iconWidth = icon ? kIconSize + kIconGap : 0;
  // Text may take five eighths of the work area, less the icon. On a 1920 pixel wide area that is
  // 1200, or 1156 beside an icon.
  SIZE text = measureText(box.text, (work.right - work.left) * 5 / 8 - iconWidth);
  // Three buttons need 3 * 75 + 2 * 6 = 237 pixels.
  int buttonsWidth = box.count * kButtonWidth + (box.count - 1) * kButtonGap;
  int clientWidth = std::max(iconWidth + text.cx, buttonsWidth) + 2 * kMargin;
  // Text shorter than the icon is centred against it: 16 pixels high gives 12 + (32 - 16) / 2 =
  // 20. Taller text starts at the margin.
  int top = kMargin + std::max(0, icon ? (kIconSize - text.cy) / 2 : 0);
  // The buttons must clear both text and icon. In the same example the text ends at 36 but the
  // icon at 44, so 44 counts and the client height becomes 44 + 12 + 23 + 12 = 91.
  int textBottom = std::max(top + text.cy, icon ? kMargin + kIconSize : 0);
  int clientHeight = textBottom + kMargin + kButtonHeight + kMargin;
  box.textRect = RECT{kMargin + iconWidth, top, kMargin + iconWidth + text.cx, top + text.cy};
  RECT frame{0, 0, clientWidth, clientHeight};
  // The sizes so far are for the client area; the window's own styles decide how much frame and
  // caption is added.
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
  int width = frame.right - frame.left, height = frame.bottom - frame.top;
  const POINT at = placeOverOwner(GetWindow(dialog, GW_OWNER), width, height);
  SetWindowPos(dialog, nullptr, at.x, at.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  int x = (clientWidth - buttonsWidth) / 2, y = textBottom + kMargin;
  for (int i = 0; i < box.count; ++i, x += kButtonWidth + kButtonGap)
    MoveWindow(GetDlgItem(dialog, box.buttons[i]), x, y, kButtonWidth, kButtonHeight, FALSE);
}

INT_PTR CALLBACK boxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Box* box = reinterpret_cast<Box*>(GetWindowLongPtrA(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      box = reinterpret_cast<Box*>(lParam);
      SetWindowLongPtrA(dialog, DWLP_USER, lParam);
      layOut(dialog, *box);
      // The default button is stored from bit 8 up: MB_DEFBUTTON2, 0x100, gives index 1. An index
      // beyond the buttons present falls back to the first.
      int which = static_cast<int>((box->type & MB_DEFMASK) >> 8);
      if (which >= box->count) which = 0;
      // Enter presses the button named here, and the focus goes to the same one so that the two
      // agree.
      SendMessageA(dialog, DM_SETDEFID, static_cast<WPARAM>(box->buttons[which]), 0);
      SetFocus(GetDlgItem(dialog, box->buttons[which]));
      return FALSE;  // the focus is set
    }
    // The dialog has child windows only for its buttons, so icon and text are painted here, at the
    // places layOut() reserved for them.
    case WM_PAINT: {
      PaintScope painting(dialog);
      HDC dc = painting.dc();
      if (UINT icon = iconOf(box->type)) drawIcon(dc, icon, kMargin, kMargin);
      HGDIOBJ old = SelectObject(dc, boxFont());
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      RECT r = box->textRect;
      DrawTextA(dc, box->text.c_str(), static_cast<int>(box->text.size()), &r,
                DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
      SelectObject(dc, old);
      return TRUE;
    }
    case WM_COMMAND: {
      int id = LOWORD(wParam);
      if (id == IDCANCEL && !hasButton(*box, IDCANCEL)) {
        // Escape and the close box: OK when it is the only way out.
        if (box->count == 1 && box->buttons[0] == IDOK) EndDialog(dialog, IDOK);
        return TRUE;
      }
      // Only the id of a button the box really has can become the answer.
      if (hasButton(*box, id)) EndDialog(dialog, id);
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

int runMessageBoxDialog(HWND owner, const char* text, const char* caption, UINT type) {
  Box box{text ? text : "", type, {}, {}, 0};
  box.count = messageBoxButtons(type, box.buttons);
  controls::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_NOIDLEMSG;
  t.exStyle = (type & (MB_TOPMOST | MB_SYSTEMMODAL)) ? WS_EX_TOPMOST : 0;
  // A provisional size; layOut() sets the real one in pixels once the dialog exists.
  t.cx = 100;
  t.cy = 40;
  t.caption = caption ? caption : "";
  controls::DialogTemplateWriter writer(t);
  for (int i = 0; i < box.count; ++i) {
    // Placed when the box is laid out, in pixels.
    writer.add(controls::dialogItem(nullptr, 0x80, buttonText(box.buttons[i]), static_cast<DWORD>(box.buttons[i]),
                                    WS_TABSTOP | BS_PUSHBUTTON | (i == 0 ? WS_GROUP : 0), 0, 0, 0, 0));
  }
  std::vector<unsigned char> bytes = writer.bytes();
  HWND active = GetActiveWindow();
  // A handle that is no longer a window is treated as no owner, and the active window takes its
  // place.
  if (owner && !IsWindow(owner)) owner = HWND();
  INT_PTR answer = DialogBoxIndirectParamA(nullptr, bytes.data(), owner ? owner : active, boxProc,
                                           reinterpret_cast<LPARAM>(&box));
  // -1 means that the dialog could not be created, which is reported as 0, MessageBox's own sign
  // of failure.
  return answer == -1 ? 0 : static_cast<int>(answer);
}

}  // namespace qoplat
