// A person answering a modal window on a private X server: while the
// program's thread runs the step that brings the window up (and waits in
// its modal loop), the person, on a thread of their own with their own X
// connection, waits for it to show at a point of the screen, looks at the
// screen, taps the keys and waits for the window to go.
#pragma once

#include <X11/X.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/testkit/x_server.h"

namespace qotest {

// Asks every 50 ms until the screen shows what the person waits for; false
// when it never does within the tries (20 s for the 400 tries given).
template <class Ready>
bool waitUntil(const Ready& ready, int tries = 400) {
  for (int i = 0; i < tries; ++i) {
    if (ready()) return true;
    usleep(50000);
  }
  return false;
}

// The top-level window (a child of the root, a window manager's frame
// when one runs) that holds the window.
inline ::Window topLevelOf(Display* display, ::Window window) {
  for (;;) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
}

// Waits until the area of the screen shows the same in two looks a moment
// apart (what came up is drawn); false when it never does.
inline bool screenStill(qoplat::testkit::XPerson& hands, const RECT& screen) {
  std::vector<uint32_t> last = hands.grab(screen);
  return waitUntil([&] {
    usleep(50000);
    std::vector<uint32_t> now = hands.grab(screen);
    const bool same = now == last;
    last = std::move(now);
    return same;
  });
}

// Where a top-level window is on the screen (a window looked at alone is
// looked at sooner than the whole screen).
inline RECT windowRect(qoplat::testkit::XPerson& hands, ::Window window) {
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned width = 0, height = 0, border = 0, depth = 0;
  if (!XGetGeometry(hands.display(), window, &root, &x, &y, &width, &height, &border, &depth)) return RECT{};
  return RECT{x, y, x + static_cast<int>(width), y + static_cast<int>(height)};
}
// The top-level window at the point.
inline RECT windowRectAt(qoplat::testkit::XPerson& hands, POINT where) { return windowRect(hands, hands.windowAt(where)); }

// Waits until the keys go to the top-level window at the point and it has
// stopped changing: a person types into a window, or looks at it, once it
// is in front and drawn. False when it never is.
inline bool readyForKeys(qoplat::testkit::XPerson& hands, POINT where) {
  const bool inFront = waitUntil([&] {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(hands.display(), &focus, &revert);
    return focus > PointerRoot && topLevelOf(hands.display(), focus) == hands.windowAt(where);
  });
  return inFront && screenStill(hands, windowRectAt(hands, where));
}

struct DialogAnswered {
  bool shown = false;           // the window came up at the point
  bool gone = false;            // and went after the keys (or the step ended)
  std::vector<uint32_t> seen;   // the screen while it showed
};

inline DialogAnswered answerWithKeys(qoplat::testkit::XPerson& hands, POINT where, const RECT& screen,
                                     const std::vector<KeySym>& keys, const std::function<void()>& step) {
  DialogAnswered answered;
  std::atomic<bool> finished{false};
  // What is at the point before the step starts: taken here, not on the
  // person's thread, which a busy machine may start after the window is up.
  const ::Window before = hands.windowAt(where);
  std::thread person([&] {
    answered.shown = waitUntil([&] { return hands.windowAt(where) != before; }) && readyForKeys(hands, where);
    answered.seen = hands.grab(screen);
    for (KeySym key : keys) {
      hands.tap(key);
      usleep(100000);
    }
    answered.gone = waitUntil([&] { return finished.load() || hands.windowAt(where) == before; });
  });
  step();
  finished = true;
  person.join();
  return answered;
}

}  // namespace qotest
