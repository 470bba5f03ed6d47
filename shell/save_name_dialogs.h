// The two small dialogs that name a document being saved: a new name beside
// a given file (a form or report saved next to its table), and a new name
// on another base table (a form or report design moved to another table).
// An existing file of the chosen name is only confirmed here; it is
// replaced when the new document is written whole, never deleted first.
#pragma once

#include "platform/wintypes.h"

extern "C" {
// "보관할 서류": `name` (256 bytes) receives the new name, the extension
// (".FD", with its dot) appended when the name has no dot. Answers 1 when
// confirmed, 0 when cancelled.
int DlgNewFileName(HWND owner, char* name, const char* extension, const char* besidePath);
// The caption is the caller's: `baseTable` (260 bytes) receives the chosen
// base table, `name` (256 bytes) the new document's name, the extension
// appended when the name has no dot. Answers 1 when confirmed, 0 when
// cancelled.
int DlgSaveAsOtherBase(HWND owner, char* baseTable, char* name, const char* extension, const char* caption);
}
