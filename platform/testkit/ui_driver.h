// Drives windows as a person would, for tests: mouse moves, clicks, double
// clicks and drags, keys and typed text (Korean included), the clock (a
// manual clock owned by the driver), the message queue run until idle,
// answers for pop-up menus, and pictures of windows as PNG files.
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/testkit/manual_clock.h"
#include "platform/window/backend.h"
#include "platform/window/input.h"
#include "platform/window/window.h"

namespace qoplat::testkit {

class UiDriver {
 public:
  UiDriver();
  ~UiDriver();
  UiDriver(const UiDriver&) = delete;
  UiDriver& operator=(const UiDriver&) = delete;

  // Mouse, at client coordinates of a window.
  void moveTo(HWND window, int x, int y);
  void press(HWND window, int x, int y, MouseButton button = MouseButton::Left);
  void release(HWND window, int x, int y, MouseButton button = MouseButton::Left);
  void click(HWND window, int x, int y, MouseButton button = MouseButton::Left);
  void doubleClick(HWND window, int x, int y, MouseButton button = MouseButton::Left);
  // Presses at `from`, moves in steps to `to` and releases there. The moves
  // and the release come one at a time as the program asks for input, so a
  // modal loop the press starts (moving a window by its caption) sees them.
  void drag(HWND window, POINT from, POINT to, int steps = 4);
  void dragScreen(POINT from, POINT to, int steps = 4);
  // Mouse at screen coordinates (the non-client area, or between windows).
  void moveToScreen(POINT screen);
  void clickScreen(POINT screen, MouseButton button = MouseButton::Left);

  // Keyboard.
  void keyDown(int virtualKey);
  void keyUp(int virtualKey);
  // A key with modifiers held around it (VK_SHIFT, VK_CONTROL, VK_MENU).
  void pressKey(int virtualKey, std::initializer_list<int> modifiers = {});
  // Types CP949 text: ASCII as key strokes (with Shift where needed), a
  // double-byte character as the input method would deliver it.
  void typeText(const char* cp949);
  // One character built by the input method: each step (CP949, e.g. "ㄱ",
  // "가", "강") is shown as the composition, then the last is committed.
  void compose(std::initializer_list<const char*> steps);

  // Time and the queue.
  void advance(ULONGLONG milliseconds);  // moves the clock, then runs the queue
  // Time passes with the person doing nothing (a button stays held): the
  // clock moves and the queue is left to the program, e.g. inside whenWaiting.
  void wait(ULONGLONG milliseconds);
  // Translates and dispatches until nothing (posted, input, paint, due timer)
  // is left; answers the number of messages dispatched. WM_QUIT is kept for
  // quitSeen() and not dispatched.
  int runUntilIdle(int limit = 100000);
  bool quitSeen() const { return quitSeen_; }
  int quitCode() const { return quitCode_; }

  // What the person does once the program waits for input (inside a modal
  // loop such as an open menu), in order; e.g. keys, clicks or a look at a
  // pop-up window.
  void whenWaiting(std::function<void()> action);

  // Pop-up menus: the commands chosen for the next menus, in order (0 dismisses).
  // When they run out, a menu opens as a pop-up window and follows the keys
  // and mouse given (queued before, or with whenWaiting); with none left it is
  // dismissed. Each opened menu is recorded.
  void answerMenus(std::initializer_list<UINT> commands);
  const std::vector<HMENU>& menusOpened() const { return menusOpened_; }

  // Pictures: the window with its non-client area and children, after
  // pending painting. Pixel reads are at client coordinates.
  bool writePng(HWND window, const std::string& path);
  COLORREF pixel(HWND window, int x, int y);

 private:
  POINT toScreen(HWND window, int x, int y);
  void paintAll();

  // What the person does next, handed over when the program waits for input.
  class ScriptedInput : public DisplayBackend {
   public:
    std::deque<std::function<void()>> actions;
    bool waitForInput(DWORD) override;
  };
  ScriptedInput input_;

  ManualClock clock_;
  std::deque<UINT> menuAnswers_;
  std::vector<HMENU> menusOpened_;
  bool quitSeen_ = false;
  int quitCode_ = 0;
};

}  // namespace qoplat::testkit
