// What a variable of type cFolderDlg keeps between the folder-dialog
// methods: the comment shown in the chooser, the folder it starts in, and
// the path and display name of the folder last accepted.
// Exercised by tests/language/builtins/builtin_files_test.cpp.
#pragma once

#include "core/cstring.h"
#include "core/memory.h"

class cDlgFolder : public cBase {
 public:
  cString comment;
  cString startPath;
  cString chosenPath;
  cString chosenName;
};
