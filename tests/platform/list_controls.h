// Test support for the list box and combo box: a shown top-level window
// that records the notifications and owner-draw messages its controls send
// it, and short ways to fill and read a list.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/controls/control_common.h"
#include "platform/controls/listbox.h"
#include "platform/testkit/ui_driver.h"
#include "tests/platform/window_test_support.h"

namespace qotest {

struct ListControls : ::testing::Test {
  MessageLog log;
  qoplat::testkit::UiDriver ui;
  HWND top;
  std::vector<int> notes;  // notification codes in WM_COMMAND, in order

  void SetUp() override {
    top = makeTopLevel();
    log.handlers[WM_COMMAND] = [this](HWND, WPARAM wParam, LPARAM) -> LRESULT {
      notes.push_back(static_cast<short>(HIWORD(wParam)));
      return 0;
    };
    ui.runUntilIdle();
  }
  void TearDown() override {
    DestroyWindow(top);
    ui.runUntilIdle();
  }

  HWND create(const char* className, DWORD style, RECT r, int id = 7) {
    HWND control = CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, top, HMENU(static_cast<uint32_t>(id)), nullptr, nullptr);
    ui.runUntilIdle();
    return control;
  }
  // The messages of one kind that reached the top-level window.
  std::vector<Logged> sent(UINT message) const {
    std::vector<Logged> out;
    for (const Logged& l : log.entries)
      if (l.message == message) out.push_back(l);
    return out;
  }
  void clear() {
    notes.clear();
    log.clear();
  }
  static std::string png(const char* name) { return std::string(QO_TEST_BINARY_DIR) + "/" + name; }
};

inline void addAll(HWND list, std::initializer_list<const char*> texts, UINT message = LB_ADDSTRING) {
  for (const char* t : texts) SendMessageA(list, message, 0, reinterpret_cast<LPARAM>(t));
}

inline std::string textAt(HWND list, int index, UINT lenMessage = LB_GETTEXTLEN, UINT textMessage = LB_GETTEXT) {
  LRESULT length = SendMessageA(list, lenMessage, static_cast<WPARAM>(index), 0);
  if (length < 0) return "<err>";
  std::string s(static_cast<size_t>(length) + 1, '\0');
  SendMessageA(list, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(length));
  return s;
}

inline std::vector<std::string> allTexts(HWND list, UINT countMessage = LB_GETCOUNT, UINT lenMessage = LB_GETTEXTLEN,
                                         UINT textMessage = LB_GETTEXT) {
  std::vector<std::string> out;
  int n = static_cast<int>(SendMessageA(list, countMessage, 0, 0));
  for (int i = 0; i < n; ++i) out.push_back(textAt(list, i, lenMessage, textMessage));
  return out;
}

}  // namespace qotest
