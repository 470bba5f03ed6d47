// The boundary between the window system and what shows it. The headless
// backend (the default) shows nothing: windows draw into memory and input
// comes from the test kit. A display backend (X11) replaces it, shows each
// top-level surface and feeds input through platform/window/input.h.
#pragma once

#include <poll.h>

#include <string>
#include <string_view>

#include "platform/gdi/region.h"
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
  // Pixels of a top-level surface were moved by dx, dy into `moved` (window
  // coordinates), each from where it stood before: a display that keeps the
  // window's pixels can move its own copy instead of taking them again.
  virtual void surfaceScrolled(HWND window, const Region& moved, int dx, int dy) {
    (void)dx;
    (void)dy;
    surfaceChanged(window, moved.bounds());
  }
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
  // The keyboard focus is about to move from one window to another (either
  // may be null). A syllable the input method still holds belongs to the
  // window it was typed in: it either settles it there or, when the window
  // showed it as its own composition, lets the window commit its copy; the
  // input method then starts afresh for the next window.
  virtual void keyboardFocusMoving(HWND from, HWND to, bool windowHadComposition) {
    (void)from;
    (void)to;
    (void)windowHadComposition;
  }
  // A menu takes the keys (a pop-up is tracked, or the keys walk the menu
  // bar) while the focus is on this window. True when the input method is
  // handed none of the menu's keys, so that an item's letter chooses it
  // whatever the typing mode: it settles the syllable it holds into the
  // window first, and all it commits while the menu is open was typed
  // there before (the key that opened the menu ended the syllable, and its
  // text may come after that key). False where the input method would see
  // them: what it makes while a menu is open was then typed at the menu.
  // The window may show the syllable as its composition, which it then
  // keeps (the window system commits it): the input method only lets go.
  virtual bool menuTakingKeys(HWND focus, bool windowHadComposition) {
    (void)focus;
    (void)windowHadComposition;
    return false;
  }
  // The caret now stands at this rectangle of its window's client area:
  // where the input method shows its candidates.
  virtual void caretPlaced(HWND owner, const RECT& client) {
    (void)owner;
    (void)client;
  }
  // The program asks for Korean (native) or plain typing: the input method
  // is switched where it offers a way, now or when a window of the program
  // next takes the keys.
  virtual void inputModeAsked(bool native) { (void)native; }
  // The text a person selected last (CP949), which other programs paste
  // with the middle button (X's PRIMARY selection); and the text a middle
  // click pastes here (false when there is none).
  virtual void primarySelectionOffered(std::string_view cp949) { primary_.assign(cp949); }
  virtual bool primarySelectionText(std::string* cp949) {
    *cp949 = primary_;
    return !primary_.empty();
  }
  // Brings forward a top-level window of another program on this display
  // whose window class and title (CP949) are these, as the desktop's task
  // bar would: restored when it is an icon, in front, with the keys. False
  // when no such window is shown (headless: other programs' windows are
  // never seen).
  // When such a window is not shown yet but another program marked itself
  // as the one whose window it will be (markProgramWindow), waits a while
  // for it to come; true then even when it is still to come.
  virtual bool bringForwardElsewhere(std::string_view className, std::string_view title) {
    (void)className;
    (void)title;
    return false;
  }
  // Marks this program on the display as the one whose top-level window of
  // this class and title is still to come, until unmarkProgramWindow or
  // the end of the program; false when another program holds the mark
  // (headless: nobody else is seen, the mark is always ours).
  virtual bool markProgramWindow(std::string_view className, std::string_view title) {
    (void)className;
    (void)title;
    return true;
  }
  virtual void unmarkProgramWindow() {}
  // True when a person sees the windows (a display); message boxes are then
  // real dialogs instead of recorded answers.
  virtual bool showsWindows() const { return false; }
  // Waits for input up to the given milliseconds (INFINITE: until input).
  // Answers false when nothing can ever arrive (headless with no one feeding).
  virtual bool waitForInput(DWORD milliseconds) {
    (void)milliseconds;
    return false;
  }
  // The same wait, ended also by any of `others` becoming readable (their
  // revents are filled: all 0 when the display's input came first). True
  // when the display had input or another descriptor is ready.
  virtual bool waitForInputOr(DWORD milliseconds, pollfd* others, int count);

 private:
  std::string primary_;
};

// The backend in use; never null. On first use it is chosen by the opener
// (the platform's start sets the X11 display's: the display DISPLAY names
// unless QO_HEADLESS is set to anything but "0"); headless when the opener
// gives none. Setting null returns to headless.
DisplayBackend& displayBackend();
void setDisplayBackend(DisplayBackend* backend);

// Opens the display the environment names, or gives null (headless). The
// displays stand above the window system, which only asks for one.
using DisplayOpener = DisplayBackend* (*)();
void setDisplayOpener(DisplayOpener opener);

}  // namespace qoplat

#ifndef INFINITE
#define INFINITE 0xFFFFFFFF
#endif
