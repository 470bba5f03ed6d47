// Starting and stopping the X11 display backend. Nothing here names an X
// type, so the window system can choose its backend without X headers.
#pragma once

#include "platform/window/backend.h"

namespace qoplat::x11 {

// The X11 backend for the display DISPLAY names, unless QO_HEADLESS is set
// to anything but "0"; null (headless) when there is none or it cannot be
// opened.
DisplayBackend* displayFromEnvironment();
// Opens the named display (e.g. ":97") as the process's backend; null when
// it cannot be opened. The backend lives until closeDisplay().
DisplayBackend* openDisplay(const char* name);
// Closes the backend openDisplay() made (its X windows go); the window
// system returns to headless when it was the one in use.
void closeDisplay();
// The backend open now, or null.
DisplayBackend* openBackend();
// Sends what is painted and not yet shown, and waits until the server has
// it and every event it made before is with us (nothing without a display).
void syncDisplay();
// How many screen pixels across one pixel of our drawing covers: 2 on a
// screen of 192 dpi or more (Xft.dpi, else the screen's size), 1 headless
// and on an ordinary screen.
int displayScale();
// The X window id showing a top-level window; 0 without one.
unsigned long xWindowOf(HWND window);

// How the input method shows the syllable being composed: in the text by
// us (on the spot), in its own little window at the caret (over the spot),
// or in a window of its own elsewhere (root, when it offers nothing else).
// Automatic takes on the spot when the input method offers it. The choice
// applies to windows shown after it.
enum class InputStyle { Absent, Automatic, OnTheSpot, OverTheSpot, Root };
void preferInputStyle(InputStyle style);
// How long a call waits for the input method's answer before the program
// goes on without the input method (20 seconds unless a test says
// otherwise).
void setInputMethodAnswerTime(int milliseconds);
// The style a top-level window's input context has (Absent without one).
InputStyle inputStyleOf(HWND window);
// Where the input context of a top-level window has the caret (its X
// window's coordinates); false without one.
bool inputSpotOf(HWND window, POINT* spot);
// Whether a syllable the input method held when the focus moved may still
// come back from it (tests wait for the input method to settle).
bool inputMethodSettling();

}  // namespace qoplat::x11
