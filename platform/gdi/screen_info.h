// The screen the display backend reports: its size, resolution and work
// area, which the screen's device context and the window system share.
#pragma once

#include <functional>

#include "platform/wintypes.h"

namespace qoplat {

// The screen the backend reports (headless: 1024 x 768, 96 dpi).
struct ScreenInfo {
  int width = 1024;
  int height = 768;
  int dpi = 96;
  // The work area the desktop names (empty: the screen without a task bar).
  RECT work{};
  // How far a maximised window's frame reaches past the work area: off the
  // screen as on Windows, or none where a window manager keeps windows
  // inside the work area.
  int maximizedFrame = 4;
};
const ScreenInfo& screenInfo();
// Sets the screen; a work area still to come is forgotten.
void setScreenInfo(const ScreenInfo& info);
// The work area the desktop names, asked for and not yet taken: `take`
// gives it at the first use of the work area, so that the question
// travels with the next one the program waits for instead of being
// waited for alone.
void setWorkAreaToCome(std::function<RECT()> take);
// The work area: the screen without the task bar at its bottom.
RECT workArea();

}  // namespace qoplat
