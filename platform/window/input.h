// Input entering the window system: a display backend or the test kit calls
// these with what the person did; they become Windows messages (hit tests,
// activation, cursor, double clicks, capture) as the system makes them.
#pragma once

#include "platform/wintypes.h"

namespace qoplat {

enum class MouseButton { Left, Right, Middle };

void inputMouseMove(POINT screen);
void inputMouseButton(MouseButton button, bool down, POINT screen);
// The wheel turned (positive away from the person) or, horizontal, tilted
// (positive to the right); one notch is WHEEL_DELTA. It goes to the window
// under the pointer, as a person expects, unless that one cannot take
// input now (a modal dialog is open): then to the focus.
void inputMouseWheel(int delta, POINT screen, bool horizontal = false);
// A key by virtual-key code; VK_SHIFT / VK_CONTROL / VK_MENU press the left
// one. A keyboard gives its scan code and extended-key flag for lParam
// bits 16-24.
void inputKey(int virtualKey, bool down, unsigned scanCode = 0, bool extended = false);
// A key the window system holds down went up where it did not see it (a
// window manager's grab took its release): it is up from now on, in the
// keys' state and in the state the messages have shown, without a message.
void inputKeyLetGo(int virtualKey);
// The input method at work (CP949 characters: one byte, or lead << 8 | trail).
// The character being composed changed; the first change starts a composition.
void inputCompositionChanged(unsigned int cp949Char);
// A character committed: it ends the open composition, or arrives as one
// composed and committed at once. It goes to the focus, or to the window
// named (one the focus has just left, whose syllable it settles).
void inputComposedChar(unsigned int cp949Char, HWND to = HWND());
// The focus leaves the composition's window, which commits its copy: the
// window system holds no composition any more (no message is sent).
void inputCompositionLeft();
// Whether the window system shows a composition now (the focus window has it).
bool inputCompositionOpen();
// The open composition ends with the character it shows committed: the
// window keeps what it shows (a menu took the keys from it). Nothing
// happens when none is open.
void inputCompositionSettled();
// The composition was taken back (the person erased what was being built):
// it ends with nothing committed. Nothing happens when none is open.
void inputCompositionCancelled();

}  // namespace qoplat
