// The windows a control lives among in tests: the application's top window,
// which ends every notification's way and notes what reached it, and the
// control's parent, which notes the commands it is sent or posted and
// passes notifications on.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../shell/scripted_windows.h"
#include "controls/owner_draw.h"
#include "core/document_messages.h"
#include "core/notification.h"
#include "platform/controls/control_common.h"
#include "platform/testkit/ui_driver.h"
#include "platform/window/messages.h"
#include "platform/window/owner_draw.h"
#include "platform/window/window_styles.h"

namespace controltest {

// A value text as a string ("" for an empty one).
inline std::string str(const cString& value) {
  const char* p = value;
  return p ? p : "";
}

struct Command {
  WORD id;
  WORD code;
  HWND from;
};

struct Note {
  WPARAM code;
  HWND from;
  int32_t key;
  int32_t x;
  int32_t y;
  std::string text;  // the comment of NOTI_COMMENT
  int32_t value = 0;
};

class ControlWindows : public testing::Test {
 protected:
  void SetUp() override {
    top = windows.top([this](HWND, UINT msg, WPARAM code, LPARAM lParam) -> std::optional<LRESULT> {
      if (msg != DOC_NOTIFY) return std::nullopt;
      cNoti* noti = reinterpret_cast<cNoti*>(lParam);
      const char* comment = code == NOTI_COMMENT && noti->data ? static_cast<const char*>(noti->data) : "";
      notes.push_back(Note{code, noti->hwndFrom, noti->key, noti->x, noti->y, comment, noti->value});
      endNotiWay(noti);
      return 0;
    });
    parent = windows.child(top, 1, RECT{0, 0, 380, 260}, [this](HWND self, UINT msg, WPARAM wParam, LPARAM lParam)
                                                              -> std::optional<LRESULT> {
      if (msg == WM_COMMAND) {
        commands.push_back(Command{LOWORD(wParam), HIWORD(wParam), qoplat::controls::windowParam(lParam)});
        return 0;
      }
      if (msg == DOC_NOTIFY) return passNotiToParent(self, wParam, reinterpret_cast<cNoti*>(lParam));
      if (msg == WM_MEASUREITEM || msg == WM_DRAWITEM) {
        if (ownerDraw && ownerDraw(msg, wParam, lParam)) return TRUE;
        if (forwardOwnerDraw(self, msg, wParam, lParam)) return TRUE;
      }
      return std::nullopt;
    });
    // As the main window and a frame do, the windows leave their children's
    // pixels alone.
    for (HWND w : {top, parent}) SetWindowLongA(w, GWL_STYLE, GetWindowLongA(w, GWL_STYLE) | WS_CLIPCHILDREN);
    ui.runUntilIdle();
  }

  // The codes that reached the top window, in order.
  std::vector<WPARAM> codes() const {
    std::vector<WPARAM> out;
    for (const Note& n : notes) out.push_back(n.code);
    return out;
  }
  int commandCount(WORD id) const {
    int n = 0;
    for (const Command& c : commands) n += c.id == id && c.code == 0;
    return n;
  }
  // What a person does, each followed by the program taking it in.
  void moveTo(HWND w, int x, int y) {
    ui.moveTo(w, x, y);
    ui.runUntilIdle();
  }
  void press(HWND w, int x, int y) {
    ui.press(w, x, y);
    ui.runUntilIdle();
  }
  void release(HWND w, int x, int y) {
    ui.release(w, x, y);
    ui.runUntilIdle();
  }
  void click(HWND w, int x, int y) {
    ui.click(w, x, y);
    ui.runUntilIdle();
  }
  void pressKey(int key) {
    ui.pressKey(key);
    ui.runUntilIdle();
  }
  // How many pixels of the rectangle (client coordinates) differ from the
  // background: where something was drawn.
  int inked(HWND w, RECT r, COLORREF background) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += ui.pixel(w, x, y) != background;
    return n;
  }
  // Time passes in small steps, the queue run after each, as it does for a
  // person holding a button.
  void hold(int milliseconds) {
    for (int t = 0; t < milliseconds; t += 10) ui.advance(10);
  }

  // Owner drawing the parent does itself before the run time's lists get
  // theirs (a colour list, which keeps no object in its window).
  std::function<bool(UINT, WPARAM, LPARAM)> ownerDraw;
  qoplat::testkit::UiDriver ui;
  // What the windows note outlives them: controls destroyed with the windows
  // still withdraw their comments.
  std::vector<Command> commands;
  std::vector<Note> notes;
  shelltest::ScriptedWindows windows;
  HWND top;
  HWND parent;
};

}  // namespace controltest
