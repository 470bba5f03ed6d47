// Windows of other programs on the same desktop. The window system holds
// only this process's windows; of another program's it knows no more than
// the display shows, so they get no handle: the one thing asked of them
// is to be brought forward.
#pragma once

namespace qoplat {

// Brings forward a top-level window of another program on this desktop
// with the window class and the title (CP949) given, as a person would by
// choosing it in the task bar: restored when it is an icon, in front, with
// the keys. When none is shown yet but another program marked itself as
// starting with such a window (markProgramWindow), waits a few seconds
// for the window to come: true then, even when it has not come. False
// when there is none (always without a display).
bool bringOtherProgramForward(const char* className, const char* title);

// Marks this program, from before its window of this class and title is
// shown (while it still starts), as the one with that window, so that
// another copy started meanwhile finds it; false when another program
// holds the mark. The mark goes with unmarkProgramWindow or the program.
bool markProgramWindow(const char* className, const char* title);
void unmarkProgramWindow();

}  // namespace qoplat
