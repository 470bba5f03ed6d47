// A person answering a modal window on a private X server: while the
// program's thread runs the step that brings the window up (and waits in
// its modal loop), the person, on a thread of their own with their own X
// connection, waits for it to show at a point of the screen, looks at the
// screen, taps the keys and waits for the window to go.
#pragma once

#include <X11/X.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <thread>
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
    answered.shown = waitUntil([&] { return hands.windowAt(where) != before; });
    usleep(500000);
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
