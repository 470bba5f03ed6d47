// Windows of other programs on the same desktop. The window system holds
// only this process's windows; of another program's it knows no more than
// the display shows, so they get no handle: the one thing asked of them
// is to be brought forward.
#pragma once

namespace qoplat {

// Brings forward a top-level window of another program on this desktop
// with the window class and the title (CP949) given, as a person would by
// choosing it in the task bar: restored when it is an icon, in front, with
// the keys. False when none is shown (always without a display).
bool bringOtherProgramForward(const char* className, const char* title);

}  // namespace qoplat
