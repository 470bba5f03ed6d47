// Exercised by tests/platform/up_down_test.cpp.
#include "platform/controls/control_common.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/image_kinds.h"
#include "platform/window/messages.h"

namespace qoplat::controls {

LRESULT notifyParent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return 0;
  return SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), handleParam(control));
}

HBRUSH controlColor(HWND control, HDC dc, UINT ctlColorMessage) {
  HWND parent = GetParent(control);
  if (!parent) parent = GetWindow(control, GW_OWNER);
  LRESULT answer = parent ? SendMessageA(parent, ctlColorMessage, dcParam(dc), handleParam(control))
                          : DefWindowProcA(control, ctlColorMessage, dcParam(dc), handleParam(control));
  if (answer) return HBRUSH(static_cast<uint32_t>(answer));
  return HBRUSH(static_cast<uint32_t>(DefWindowProcA(control, ctlColorMessage, dcParam(dc), handleParam(control))));
}

// A byte of 0x80 or more counts as the first half of a two-byte character, unless it is the last
// byte of the text. With size 4 and "ab" followed by such a pair, room is 3: n reaches 2, the pair
// would need 4, so "ab" is copied and 2 is answered.
int copyTextOut(std::string_view text, char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  size_t room = static_cast<size_t>(size) - 1, n = 0;
  while (n < text.size()) {
    size_t step = static_cast<unsigned char>(text[n]) >= 0x80 && n + 1 < text.size() ? 2 : 1;
    if (n + step > room) break;
    n += step;
  }
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return static_cast<int>(n);
}

TEXTMETRICA fontMetrics(HWND control, HFONT font) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, fontOrDefault(font));
  TEXTMETRICA tm{};
  GetTextMetricsA(dc, &tm);
  // The DC gets its old font back before release, so the control's font is not left selected in
  // it.
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return tm;
}

std::string windowText(HWND window) {
  // The extra byte is for the NUL that GetWindowTextA writes; the second resize cuts the string to
  // the characters really copied. A negative length counts as 0.
  std::string text(static_cast<size_t>(std::max(GetWindowTextLengthA(window), 0)) + 1, '\0');
  text.resize(static_cast<size_t>(std::max(GetWindowTextA(window, text.data(), static_cast<int>(text.size())), 0)));
  return text;
}

bool textAndFontMessage(HWND control, HFONT& font, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  switch (message) {
    case WM_SETTEXT:
      *result = DefWindowProcA(control, message, wParam, lParam);
      // The new text is already stored by DefWindowProcA here, so the repaint finds it.
      InvalidateRect(control, nullptr, TRUE);
      return true;
    case WM_SETFONT:
      // Only the handle is kept. The font it replaces is not deleted, so fonts stay the property
      // of whoever sent them.
      font = HFONT(static_cast<uint32_t>(wParam));
      if (LOWORD(lParam)) InvalidateRect(control, nullptr, TRUE);
      *result = 0;
      return true;
    case WM_GETFONT: *result = static_cast<LRESULT>(font.id); return true;
  }
  return false;
}

LRESULT ControlImages::set(WPARAM kind, LPARAM image) {
  // Read before the assignment overwrites it. The old picture is handed back, not deleted.
  LRESULT old = get(kind);
  if (kind == IMAGE_BITMAP) bitmap = HBITMAP(static_cast<uint32_t>(image));
  else if (kind == IMAGE_ICON) icon = HICON(static_cast<uint32_t>(image));
  return old;
}

LRESULT ControlImages::get(WPARAM kind) const {
  if (kind == IMAGE_BITMAP) return static_cast<LRESULT>(bitmap.id);
  if (kind == IMAGE_ICON) return static_cast<LRESULT>(icon.id);
  return 0;
}

SIZE bitmapSize(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

void drawBitmapAt(HDC dc, HBITMAP bitmap, int x, int y) {
  SIZE size = bitmapSize(bitmap);
  if (!size.cx || !size.cy) return;
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(dc, x, y, size.cx, size.cy, mem, 0, 0, SRCCOPY);
  // The bitmap must leave the memory DC before that is deleted, or it would still count as
  // selected.
  SelectObject(mem, old);
  DeleteDC(mem);
}

}  // namespace qoplat::controls
