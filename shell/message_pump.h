// One step of the message loop, shared by the main loop and by the pump
// that long operations run (qoMsgProcess): the modeless tool dialogs see a
// message first, then the main window's keys, then it is dispatched.
#pragma once

#include "platform/window/messages.h"
#include "platform/wintypes.h"

extern "C" {
// Offers the message to the calculator, find and quick-select dialogs (in
// that order), then to the accelerator table; else translates and
// dispatches it. Answers 1 when a dialog or the accelerators took it.
int pumpMessage(MSG* msg);
// The pump of long operations: takes at most one waiting message of any
// window and handles it as pumpMessage does; 0 when there was none.
int peekMessages(void);
}

// True while a long operation pumps messages: a close of the main window
// that arrives then waits for the main loop.
bool insideNestedPump();
// The main loop: runs until the quit message and answers its value. A close
// deferred while a nested pump ran is sent again once that pump is over.
int runMessageLoop();
