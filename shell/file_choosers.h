// The two file choices the settings and saving dialogs offer behind their
// ".." buttons: a folder, and an existing table document. Both start in
// the application's work folder and answer false when the person cancels.
#pragma once

#include "platform/wintypes.h"

// `folder` (MAX_PATH bytes) receives the chosen folder.
bool chooseFolder(HWND owner, const char* title, char* folder);
// `file` (MAX_PATH bytes) receives the chosen table document (".YB").
bool chooseTableFile(HWND owner, const char* title, char* file);
