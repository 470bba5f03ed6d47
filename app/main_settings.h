// What the settings file and the program package say about the
// application's surroundings, and the main window's saved place.
// Exercised by tests/app/settings_file_test.cpp.
#pragma once

#include "core/alias_list.h"
#include "core/cstring.h"
#include "core/memory.h"
#include "language/variables/dll_functions.h"

// The settings record: what the program package and the settings file say
// about the application's surroundings.
struct cSettingsRecord : public cBase {
  cString workFolder;  // empty: the application's folder
  cString zipFile;     // the zip-code table, empty for none
  int lineOut = 0;     // the number dialled for an outside line
  cAliasList aliases;
  cDllFuncList functions;  // user-library declarations
};

// The main window's saved place: its rectangle when one was saved and its
// show command.
struct SavedPlacement {
  bool hasSize = false;
  int left = 0, top = 0, width = 0, height = 0;
  int showCommand = 0;
};
