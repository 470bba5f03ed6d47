// A top window holding typed edits, noting what reaches it: key-down
// notifications (code 52) and the other notification records, and the
// edits' WM_COMMAND codes. Its answer to key-downs is set per test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "tests/shell/scripted_windows.h"

namespace edittest {

struct Noted {
  WPARAM code;
  int32_t key;
  int32_t x;
  int32_t y;
  bool operator==(const Noted&) const = default;
};

class EditWindow : public testing::Test {
 protected:
  void SetUp() override {
    top = windows.top([this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      if (msg == WM_COMMAND) {
        commands.push_back(HIWORD(wParam));
        return 0;
      }
      if (msg == WM_MOUSEWHEEL || msg == WM_CONTEXTMENU) {
        forwarded.push_back(msg);
        forwardedFrom = HWND(static_cast<uint32_t>(wParam));
        return 0;
      }
      if (msg != DOC_NOTIFY) return std::nullopt;
      auto* noti = reinterpret_cast<cNoti*>(lParam);
      if (wParam == NOTI_KEYDOWN || wParam == NOTI_KEYUP || wParam == NOTI_DBLCLK || wParam == NOTI_MOUSEMOVE)
        noted.push_back(Noted{wParam, noti->key, noti->x, noti->y});
      return wParam == NOTI_KEYDOWN ? keyDownAnswer : 0;
    });
  }

  // The windows outlive what the handler notes into.
  void TearDown() override {
    edits.clear();
    windows.setHandler(top, {});
  }

  // A typed edit of the given kind, placed and focused.
  cEdit& make(uint16_t type, uint16_t format = 0, uint32_t flags = EDIT_AUTOHSCROLL, int border = 2, int height = 24) {
    edits.push_back(std::make_unique<cEdit>(top, uint16_t(100 + edits.size()), border, flags));
    cEdit& e = *edits.back();
    e.setDataFormat(format);
    e.setDataType(type);
    e.movesize(10, 10 + 30 * int(edits.size() - 1), 160, height);
    SetFocus(e.wnd());
    ui.runUntilIdle();
    noted.clear();
    commands.clear();
    return e;
  }

  void type(const char* text) {
    ui.typeText(text);
    ui.runUntilIdle();
  }
  void press(int key, std::initializer_list<int> modifiers = {}) {
    ui.pressKey(key, modifiers);
    ui.runUntilIdle();
  }
  static std::string textOf(const cEdit& e) {
    cString text = e.text();
    const char* bytes = text;
    return bytes ? bytes : "";
  }
  static EditRange selection(const cEdit& e) {
    EditRange r{};
    e.selectedRange(r);
    return r;
  }
  // The keys that reached the top window as key-down notifications.
  std::vector<int32_t> keysDown() const {
    std::vector<int32_t> out;
    for (const Noted& n : noted)
      if (n.code == NOTI_KEYDOWN) out.push_back(n.key);
    return out;
  }

  shelltest::ScriptedWindows windows;
  qoplat::testkit::UiDriver ui;
  HWND top;
  std::vector<std::unique_ptr<cEdit>> edits;
  std::vector<Noted> noted;
  std::vector<WORD> commands;
  std::vector<UINT> forwarded;
  HWND forwardedFrom;
  LRESULT keyDownAnswer = 0;
};

}  // namespace edittest
