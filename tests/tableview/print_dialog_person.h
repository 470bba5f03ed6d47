// A person at a private X server who waits for the print dialog to come up
// in the middle of the screen, looks at it and confirms it with Enter,
// while the test's own thread prints.
#pragma once

#include <X11/keysym.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "platform/testkit/x_server.h"

namespace gridtest {

inline constexpr int kDisplayCx = 1024, kDisplayCy = 768;

struct PrintDialogSeen {
  int printed = 0;
  bool shown = false;  // the dialog came up over the middle of the screen
  bool gone = false;   // and went once Enter was pressed
  std::vector<uint32_t> screen;  // the whole screen with the dialog on it
};

// Runs print (which shows the dialog and waits in it) while the person
// confirms the dialog.
inline PrintDialogSeen printConfirmedWithEnter(qoplat::testkit::XPerson& hands, const std::function<int()>& print) {
  PrintDialogSeen seen;
  const POINT middle{kDisplayCx / 2, kDisplayCy / 2};
  std::atomic<bool> finished{false};
  std::thread person([&] {
    auto waitUntil = [](const auto& ready) {
      for (int i = 0; i < 400; ++i) {
        if (ready()) return true;
        usleep(50000);
      }
      return false;
    };
    const ::Window underMiddle = hands.windowAt(middle);
    seen.shown = waitUntil([&] { return hands.windowAt(middle) != underMiddle; });
    usleep(500000);
    seen.screen = hands.grab(RECT{0, 0, kDisplayCx, kDisplayCy});
    hands.tap(XK_Return);
    seen.gone = waitUntil([&] { return finished.load() || hands.windowAt(middle) == underMiddle; });
  });
  seen.printed = print();
  finished = true;
  person.join();
  return seen;
}

}  // namespace gridtest
