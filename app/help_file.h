// The help command: the program's help file shown to the user. There is no
// help engine on this system that understands the help commands (a topic,
// a key word, the contents), so every request that asks to see help opens
// the whole file with the program the desktop has for its kind; the file
// is handed over as one argument, never as part of a command line.
#pragma once

#include "platform/wintypes.h"

// The help commands a request may hold.
constexpr int kHelpContext = 0x0001;
constexpr int kHelpQuit = 0x0002;
constexpr int kHelpContents = 0x0003;
constexpr int kHelpKey = 0x0101;

// Shows the program's help file for the request (its help command and that
// command's value). Answers 1 when the file was handed to its viewer or
// when the request only asks to close help (nothing stays open here to
// close); 0 after telling the user why not: no help file, a missing file,
// or no program that can show it.
int showHelp(HWND owner, const int* helpRequest);
