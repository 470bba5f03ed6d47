// One step of the message loop, shared by the main loop and by the pump
// that long operations run (qoMsgProcess): the modeless tool dialogs see a
// message first, then the main window's keys, then it is dispatched.
// Exercised by tests/app/main_window_test.cpp.
#pragma once

#include <functional>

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

// Work that opens, replaces or closes documents of the main window. Inside
// a step of the main loop (where a document's procedure, a long operation's
// pump or a modal loop may be running below the caller) it waits until the
// step is over and then runs, in the order asked; outside the loop it runs
// at once.
void runDocumentWork(std::function<void()> work);
// True when document work asked for now would wait.
bool documentWorkWaits();
