// A person at a private X server who waits for the print dialog to come up
// in the middle of the screen, looks at it and confirms it with Enter,
// while the test's own thread prints.
#pragma once

#include <X11/keysym.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/testkit/x_server.h"
#include "tests/support/person_at_dialog.h"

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
  qotest::DialogAnswered dialog =
      qotest::answerWithKeys(hands, POINT{kDisplayCx / 2, kDisplayCy / 2}, RECT{0, 0, kDisplayCx, kDisplayCy},
                             {XK_Return}, [&] { seen.printed = print(); });
  seen.shown = dialog.shown;
  seen.gone = dialog.gone;
  seen.screen = std::move(dialog.seen);
  return seen;
}

}  // namespace gridtest
