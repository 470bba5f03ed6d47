// What the application's top window does with events that come from
// outside a document (a key the main window sees, a DDE command, a command
// for a document shown inside a form): it hands them to the current
// document window as DOC_EVENT.
#pragma once

#include "platform/wintypes.h"

class cEvent;

// DOC_EVENT at the top window: copies the record into one of its own, frees
// the incoming record when it was posted (needDelete), then sends the copy
// with wParam 0 to the document window (nothing when there is none).
// Answers 0.
LRESULT relayEventToDocument(HWND document, cEvent* incoming);
// NOTI_KEYEVENT at the top window: the key becomes EVENT_KEYDOWN with the
// key as value, sent to the document window. Answers 0.
LRESULT sendKeyEvent(HWND document, int key);
