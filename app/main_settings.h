// What start-up and the main window need of the settings file, the saved
// window position, the configuration sheet and the main window's commands.
// Those belong to a part of the shell that is not built yet; it installs
// itself here.
#pragma once

#include "core/alias_list.h"
#include "core/cstring.h"
#include "core/memory.h"
#include "language/builtins/dll_functions.h"
#include "platform/wintypes.h"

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

// The null object is the class itself: no settings file is read, no position
// was saved, the sheet is cancelled and commands do nothing.
class cMainSettings {
 public:
  virtual ~cMainSettings() = default;
  // Reads the settings file into the record; its alias paths override
  // those of the package.
  virtual void readSettings(const char* settingsFile, cSettingsRecord* record);
  // False when no usable position was saved.
  virtual bool readWindowPosition(const char* settingsFile, SavedPlacement* placement);
  virtual void saveWindowPosition(HWND mainWindow);
  // Runs the configuration sheet; false when the user cancels it.
  virtual bool applySettings(HWND owner, cSettingsRecord* record);
  // A WM_COMMAND of the main window (its menus, toolbar and accelerators).
  virtual LRESULT onMainCommand(HWND mainWindow, WPARAM wParam, LPARAM lParam);
  // The program's help for a request (the help command, then its data);
  // answers what the help viewer answers, 0 when there is no help.
  virtual int showHelp(HWND owner, int* request);
};

// The installed settings part, or the null object.
cMainSettings& mainSettings();
// Installs a settings part (null puts the null object back); answers the
// one installed before.
cMainSettings* installMainSettings(cMainSettings* settings);
