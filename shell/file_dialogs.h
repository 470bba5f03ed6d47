// Every file and folder choice of the run time: the document chooser with
// its design button, the general open and save pair, the folder chooser and
// the picture chooser with a preview. Each tells the top window that a
// modal dialog runs, centres itself, starts in the application's work
// folder (or the folder of a given name) and moves the work folder to where
// the person chose. A failure that is no cancel is said over the owner.
//
// Flags of the open and save functions.
#pragma once

#include "core/cstring.h"
#include "platform/wintypes.h"

enum : int {
  QO_FILE_MULTIPLE = 1,   // several files may be chosen (open)
  QO_FILE_ASK_REPLACE = 2,  // an existing file is confirmed (save)
  QO_FILE_INITIAL = 4,    // the buffer holds an initial name
};

// The filters, "description|patterns" pairs joined by "|".
const char* extYb();
const char* extYbYbi();
const char* extAll();
const char* extYq();
const char* extFd();
const char* extRd();
const char* extImages();
const char* extText();

extern "C" {
// The document chooser: `*kind` (1 table, 2 query, 3 form, 4 report,
// 7 text, 128 any) picks the first filter and default extension and
// receives the kind of the filter in use. 0 cancelled or failed, 1 opened,
// 2 the design button was pressed (the name is filled as for opening).
int DlgSelFile(HWND owner, const char* title, char* file, int fileSize, short* kind, int flags);
// Open: the dialog's result (1 chosen, 0 not). `defExt` may start with a
// dot; `filter` is one of the texts above or the like.
int DlgOpenFile(HWND owner, const char* title, char* file, int fileSize, const char* defExt, const char* filter,
                int flags);
// Save: `file` holds at least 260 bytes.
int DlgSaveFile(HWND owner, const char* title, char* file, const char* defExt, const char* filter, int flags);
// The folder chooser: `folder` (260 bytes) holds the folder to start in
// (the work folder when it is no folder) and receives the chosen one.
int DlgGetDir(HWND owner, char* folder, const char* title);
// The first full name of an open dialog's result (one name, or a folder
// and names each ended by a NUL with a last NUL) into `out` (260 bytes);
// 0 when there is none.
int ParseMultiFile(const char* result, char* out);
// The next name of the result ParseMultiFile began; 0 when there is none.
int ParseMultiFileNext(char* out);
}

// The picture chooser: `file` receives the chosen picture, or becomes empty.
int DlgOpenFileImage(HWND owner, const char* title, cString& file);
