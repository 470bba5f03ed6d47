// What the run time's file dialogs share: the record they start from, the
// filter in the form the dialog takes, and the run itself with the top
// window told and a failure said.
// Exercised by tests/shell/file_dialogs_test.cpp.
#pragma once

#include <string>

#include "platform/dialogs/common_dialogs.h"

// "a|b|c|d" as the dialog takes it: each part ended by a NUL, the list by
// one more.
std::string qoDialogFilter(const char* text);
// A default extension without its leading dot.
const char* qoDialogExtension(const char* extension);
// Explorer style, resizable, no read-only box, starting in the work folder,
// on the library's templates.
OPENFILENAMEA qoFileDialogRecord(HWND owner, const char* title, char* file, int fileSize);
// The open or save dialog between NOTI_MODALBEGIN and NOTI_MODALEND to the
// top window; a failure that is no cancel is said over the owner.
bool qoRunFileDialog(HWND owner, OPENFILENAMEA& record, bool save);
// The work folder moves to the folder of the first name of the result.
void qoFollowChosenFile(const char* result);
