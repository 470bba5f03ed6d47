// The file choices the settings, saving and copying commands offer: a
// folder, an existing table document, and a table document to write into.
// All start in the application's work folder and answer false when the
// person cancels.
#pragma once

#include "platform/wintypes.h"

// `folder` (MAX_PATH bytes) receives the chosen folder.
bool chooseFolder(HWND owner, const char* title, char* folder);
// `file` (MAX_PATH bytes) receives the chosen table document (".YB").
bool chooseTableFile(HWND owner, const char* title, char* file);
// `file` (MAX_PATH bytes) receives the table document named in the save
// dialog (".YB" added to a name without an extension); it need not exist.
bool chooseTableFileToSave(HWND owner, const char* title, char* file);
// `file` (MAX_PATH bytes) receives any document chosen in the open dialog
// titled "서류 찾기" (every file shown), as a field of document names asks.
bool chooseDocumentName(HWND owner, char* file);
