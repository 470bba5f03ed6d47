// A private X server for tests (Xvfb, 1024 x 768 at 24 bits or as large
// again each way at a higher resolution, with MIT-SHM and XTest, without
// GLX), started on a free display number and stopped at the end; and
// a person at it: pointer and keys sent through XTest from a connection of
// their own, the window manager's requests (move, size, close), and
// pictures of the screen as the server has them.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace qoplat::testkit {

class XServer {
 public:
  // A server without MIT-SHM stands for a remote display; one of 192 dpi
  // (its screen twice as large each way) for a dense screen.
  explicit XServer(bool sharedMemory = true, int dpi = 0);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // False when Xvfb is not installed (a test then skips) or did not start.
  static bool installed();
  bool running() const { return !name_.empty(); }
  // The display name, e.g. ":97".
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

class XPerson {
 public:
  explicit XPerson(const std::string& display);
  ~XPerson();
  XPerson(const XPerson&) = delete;
  XPerson& operator=(const XPerson&) = delete;

  void moveTo(POINT screen);
  // Buttons: 1 left, 2 middle, 3 right, 4 and 5 the wheel.
  void press(int button);
  void release(int button);
  void click(POINT screen, int button = 1);
  void key(KeySym keysym, bool down);
  void tap(KeySym keysym);
  // What a window manager asks of a top-level X window.
  void moveWindow(::Window window, int x, int y);
  void resizeWindow(::Window window, int width, int height);
  void askToClose(::Window window);
  // The screen's pixels in a rectangle (0x00RRGGBB, top row first).
  std::vector<uint32_t> grab(const RECT& screen);
  // The window a point of the screen shows.
  ::Window windowAt(POINT screen);
  std::string property(::Window window, const char* name);
  Display* display() const { return display_; }

 private:
  void flush();
  Display* display_;
};

// Runs the program's messages (and the display's input) until `done` says
// so or the time passes; answers `done()` at the end. The time is only a
// bound: on a busy machine (the test command runs two tests per core) what
// takes milliseconds on an idle one may take seconds.
bool pumpUntil(const std::function<bool()>& done, int milliseconds = 10000);
// Takes everything the display has sent us so far and runs the messages it
// made (and the painting they cause) until the program is idle, with the
// pixels on the server.
void settleDisplay();

}  // namespace qoplat::testkit
