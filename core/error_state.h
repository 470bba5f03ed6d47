// The one process-wide error state. A failing function sets a message and
// returns its failure value; callers on the way up note the document,
// record and field and add the name of their task to the trail; the first
// caller that owns a window shows it all and clears it.
#pragma once

#include "core/cstring.h"
#include "platform/wintypes.h"

// Error numbers that go with a message.
enum {
  QO_ERRNO_NO_ENTRY = -1,  // a named entry or data that does not exist
  QO_ERRNO_NO_FILE = -2,   // a file that does not exist
};

extern "C" {

int qoErrorSetMsg(const char* message);
int errSetMsg(const char* message, int number);
int errNo(void);
void qoErrorChangeMsg(const char* message);
void qoErrorClear(void);
int qoErrorStop(void);
void qoErrorStart(void);
void qoErrorSetFile(const char* name);
void qoErrorSetRecNo(int position);
void qoErrorSetFldName(const char* name);
int qoErrorSetTask(const char* task);
void qoErrorShow(HWND owner);
void qoErrorSetSystem(const char* text);
const void* checkMemory(const void* block);
int qoErrorSetCommonDlg(const char* text);
}

// The message followed by the trail (noted fields moved into it first).
cString qoErrorGetMsg();

// True while an error message is pending (for callers and tests).
bool qoErrorPending();

// True while recording is switched off by qoErrorStop.
bool qoErrorSuppressed();

// Shows a read or write failure the file layer met, as it shows each one
// at once; but not while recording is switched off: the caller handles
// the failure quietly, the failure's own message could not be recorded,
// and a message still pending belongs to something else.
void qoErrorShowFileFailure(HWND owner);
