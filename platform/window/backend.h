// The boundary between the window system and what shows it. The headless
// backend (the default) shows nothing: windows draw into memory and input
// comes from the test kit. A display backend (X11) replaces it, shows each
// top-level surface and feeds input through platform/window/input.h.
#pragma once

#include "platform/wintypes.h"

namespace qoplat {

class DisplayBackend {
 public:
  virtual ~DisplayBackend() = default;
  // A top-level window appeared, moved or changed size, or went away.
  virtual void topLevelShown(HWND, const RECT& screenRect) { (void)screenRect; }
  virtual void topLevelHidden(HWND) {}
  virtual void topLevelDestroyed(HWND) {}
  // Pixels of a top-level surface changed (rectangle in window coordinates).
  virtual void surfaceChanged(HWND, const RECT& dirty) { (void)dirty; }
  // The title of a top-level window changed.
  virtual void topLevelTextChanged(HWND) {}
  virtual void cursorChanged(HCURSOR) {}
  // The clipboard: our process took it (EmptyClipboard), so the display
  // should name us its owner; and, when another program owns it, the data
  // of a format fetched from there (0 when there is none).
  virtual void clipboardTaken() {}
  virtual bool clipboardHeldElsewhere() { return false; }
  virtual bool clipboardOffers(UINT format) {
    (void)format;
    return false;
  }
  virtual uint32_t clipboardFetch(UINT format) {
    (void)format;
    return 0;
  }
  // True when a person sees the windows (a display); message boxes are then
  // real dialogs instead of recorded answers.
  virtual bool showsWindows() const { return false; }
  // Waits for input up to the given milliseconds (INFINITE: until input).
  // Answers false when nothing can ever arrive (headless with no one feeding).
  virtual bool waitForInput(DWORD milliseconds) {
    (void)milliseconds;
    return false;
  }
};

// The backend in use; never null. On first use it is chosen: the X11
// display when DISPLAY names one and QO_HEADLESS is not set (to anything
// but "0"), headless otherwise. Setting null returns to headless.
DisplayBackend& displayBackend();
void setDisplayBackend(DisplayBackend* backend);

}  // namespace qoplat

#ifndef INFINITE
#define INFINITE 0xFFFFFFFF
#endif
