/*
 * Makes the windows of the record navigator and paints the entry box. A button gets its class
 * procedure, its window and then its kind; the number box is left to createRecNoEdit. The entry
 * box is a library static whose window procedure is swapped after creation, so that WM_PAINT
 * reaches the painter here and other messages go on to the procedure it replaced. That procedure
 * is kept in one variable shared by the entry boxes.
 */
#include "controls/record_navigator.h"

#include <string>

#include "controls/record_number_edit.h"
#include "core/messages.h"
#include "platform/controls/control_common.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"
#include "platform/window/messages.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "platform/window/window_styles.h"
#include "shell/library_classes.h"
#include "shell/library_objects.h"

namespace {

HWND childWindow(const char* className, DWORD style, int x, int y, int width, int height, HWND parent, int id) {
  // A child window takes its id through the menu argument, cut to 16 bits because WM_COMMAND
  // carries only that many: 0x12345 becomes 0x2345.
  return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, x, y, width, height,
                         parent, HMENU(static_cast<uint32_t>(id & 0xFFFF)), qolObjects().instance, nullptr);
}

// The procedure of the library's static class, under the entry box's own.
WNDPROC entryBase = nullptr;

// The entry box is as tall as a scroll bar and the font's line fills it:
// set at the line's top, a number touches the upper border and "300" reads
// as "900". The digits are centred by their own height instead, the font's
// ascent less the internal leading kept for accents.
void paintRecordEntry(HWND entry) {
  PaintScope painting(entry);
  HDC dc = painting.dc();
  if (!dc) return;
  RECT client{};
  GetClientRect(entry, &client);
  FillRect(dc, &client, qoplat::controls::controlColor(entry, dc, WM_CTLCOLORSTATIC));
  // The grey is set after the WM_CTLCOLORSTATIC question, because a handler of that message may
  // set a text colour of its own.
  if (!IsWindowEnabled(entry)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  HFONT font = HFONT(static_cast<uint32_t>(SendMessageA(entry, WM_GETFONT, 0, 0)));
  HGDIOBJ oldFont = SelectObject(dc, qoplat::controls::fontOrDefault(font));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  const int digits = metrics.tmAscent - metrics.tmInternalLeading;
  // In a box 16 high, with ascent 13 and internal leading 3, the digits are 10 high and the
  // baseline falls at (16 + 10) / 2 = 13, which leaves 3 pixels above and 3 below.
  const int baseline = client.top + (client.bottom - client.top + digits) / 2;
  UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_BASELINE);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  const std::string text = qoplat::controls::windowText(entry);
  ExtTextOutA(dc, client.left, baseline, ETO_CLIPPED, &client, text.data(), static_cast<UINT>(text.size()), nullptr);
  SetBkMode(dc, oldMode);
  SetTextAlign(dc, oldAlign);
  SelectObject(dc, oldFont);
}

LRESULT CALLBACK recordEntryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    paintRecordEntry(window);
    return 0;
  }
  return CallWindowProcA(entryBase, window, message, wParam, lParam);
}

}  // namespace

const char* recordButtonCaption(int kind) {
  // The order must follow RecordButtonKind, since the kind is the index.
  static const char* const kCaptions[kRecordKindCount] = {kMsgRecordFirst, kMsgRecordPrevious, kMsgRecordNext,
                                                          kMsgRecordLast, kMsgRecordNew};
  return kind >= 0 && kind < kRecordKindCount ? kCaptions[kind] : nullptr;
}

HWND CreateRecordNo(HWND parent, int id) { return createRecNoEdit(parent, id); }

HWND CreateRecordEntry(HWND parent, int id) {
  HWND entry = childWindow("qoStaticClass", WS_BORDER, 0, 0, 0, 0, parent, id);
  if (!entry) return nullptr;
  // Read before the swap: afterwards the window would report recordEntryProc itself, and passing a
  // message on would call it without end.
  entryBase = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(entry, GWLP_WNDPROC));
  SetWindowLongPtrA(entry, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recordEntryProc));
  return entry;
}

HWND CreateRecordButton(int kind, int x, int y, int width, int height, HWND parent, int id) {
  // CreateWindowExA already sends messages to the class procedure, so that is set first.
  qolSetClassProc("qoRECORDBUTTON", qoRecordButtonProc);
  HWND button = childWindow("qoRECORDBUTTON", 0, x, y, width, height, parent, id);
  if (button) setRecordButtonKind(button, kind);
  return button;
}
