// A person at a private X server who waits for the print dialog to come up
// over the middle of the window it prints from, looks at it and confirms
// it with Enter, while the test's own thread prints.
#pragma once

#include <X11/keysym.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/testkit/x_server.h"
#include "platform/window/window.h"
#include "tests/support/person_at_dialog.h"

namespace gridtest {

inline constexpr int kDisplayCx = 1024, kDisplayCy = 768;

struct PrintDialogSeen {
  int printed = 0;
  bool shown = false;  // the dialog came up over the middle of the window
  bool gone = false;   // and went once Enter was pressed
  std::vector<uint32_t> screen;  // the whole screen with the dialog on it
};

// Runs print (which shows the dialog and waits in it) while the person
// confirms the dialog, which comes up over the top-level window `over`.
inline PrintDialogSeen printConfirmedWithEnter(qoplat::testkit::XPerson& hands, HWND over,
                                               const std::function<int()>& print) {
  PrintDialogSeen seen;
  RECT window{};
  GetWindowRect(over, &window);
  const POINT middle{(window.left + window.right) / 2, (window.top + window.bottom) / 2};
  qotest::DialogAnswered dialog = qotest::answerWithKeys(hands, middle, RECT{0, 0, kDisplayCx, kDisplayCy},
                                                         {XK_Return}, [&] { seen.printed = print(); });
  seen.shown = dialog.shown;
  seen.gone = dialog.gone;
  seen.screen = std::move(dialog.seen);
  return seen;
}

}  // namespace gridtest
