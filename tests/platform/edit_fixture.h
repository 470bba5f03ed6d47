// Edit controls in a shown top-level window whose messages are logged, so
// that the notifications (WM_COMMAND with EN_ codes) can be read in order.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "platform/controls/edit.h"
#include "platform/system/global_memory.h"
#include "platform/testkit/message_boxes.h"
#include "platform/ui/clipboard.h"
#include "tests/platform/focused_window.h"

namespace qotest {

struct EditFixture : FocusedWindow {
  qoplat::testkit::MessageBoxRecorder boxes;

  void TearDown() override {
    log.handlers.clear();  // they may hold the test's own variables
    DestroyWindow(w);
    // The clipboard is the process's: leave it empty for the next test.
    if (OpenClipboard(nullptr)) {
      EmptyClipboard();
      CloseClipboard();
    }
  }

  HWND makeEdit(DWORD style, RECT r = RECT{10, 10, 210, 34}, const char* text = "", int id = 7) {
    HWND e = CreateWindowExA(0, "edit", text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, w, HMENU(static_cast<uint32_t>(id)), nullptr, nullptr);
    SendMessageA(e, WM_SETFONT, static_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT).id), TRUE);
    ui.runUntilIdle();
    return e;
  }

  // The edit with the focus, as a click would give it.
  HWND focusedEdit(DWORD style, RECT r = RECT{10, 10, 210, 34}, const char* text = "") {
    HWND e = makeEdit(style, r, text);
    SetFocus(e);
    ui.runUntilIdle();
    log.clear();
    return e;
  }

  static std::string text(HWND e) {
    std::string s(static_cast<size_t>(SendMessageA(e, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
    s.resize(static_cast<size_t>(SendMessageA(e, WM_GETTEXT, s.size(), reinterpret_cast<LPARAM>(s.data()))));
    return s;
  }

  static std::pair<DWORD, DWORD> sel(HWND e) {
    DWORD start = 0, end = 0;
    SendMessageA(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }

  static void select(HWND e, int start, int end) { SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(start), end); }

  // The notification codes the parent got, in order.
  std::vector<WORD> notes() const {
    std::vector<WORD> out;
    for (const Logged& l : log.entries)
      if (l.message == WM_COMMAND) out.push_back(HIWORD(l.wParam));
    return out;
  }

  // What the edits' font (the default GUI font) measures.
  static TEXTMETRICA metrics() {
    TEXTMETRICA tm{};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return tm;
  }
  static int textWidth(const char* s) {
    SIZE size{};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    GetTextExtentPoint32A(dc, s, static_cast<int>(std::strlen(s)), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
  }

  // Client point at the left edge of the character at `index` of an edit,
  // halfway down its line.
  static POINT at(HWND e, int index) {
    LRESULT p = SendMessageA(e, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
    return POINT{static_cast<SHORT>(LOWORD(p)), static_cast<SHORT>(HIWORD(p)) + metrics().tmHeight / 2};
  }

  static std::string clipboardText() {
    std::string out;
    if (!OpenClipboard(nullptr)) return out;
    HGLOBAL block(GetClipboardData(CF_TEXT));
    if (const char* bytes = block ? static_cast<const char*>(GlobalLock(block)) : nullptr) {
      out = bytes;
      GlobalUnlock(block);
    }
    CloseClipboard();
    return out;
  }

  static void setClipboardText(const std::string& s) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, s.size() + 1);
    std::memcpy(GlobalLock(block), s.c_str(), s.size() + 1);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
  }
};

}  // namespace qotest
