// What the shell keeps for the run of an application (one instance, from
// qoxInit until it returns): the program, the settings, the main window and
// its documents, the modeless tool dialogs, the logo, and the message pump's
// nesting.
#pragma once

#include <vector>

#include "core/cstring.h"
#include "core/image.h"
#include "platform/wintypes.h"
#include "shell/main_settings.h"
#include "shell/program.h"

class cVarList;

struct cMainState {
  HINSTANCE libraryInstance = nullptr;
  HINSTANCE launcherInstance = nullptr;
  cProgram program;
  cVarList* globals = nullptr;
  cSettingsRecord settings;
  char settingsFile[261] = {};

  HWND mainWindow = nullptr;
  HWND currentDocument = nullptr;
  // Hidden documents under the current one, the last shown most recently.
  std::vector<HWND> documentStack;
  cString previousDocument;
  HWND statusBar = nullptr;
  HMENU menuBar = nullptr;
  HACCEL accelerators = nullptr;

  // The modeless tool dialogs, offered every message first (null when closed).
  HWND calculator = nullptr;
  HWND findDialog = nullptr;
  HWND quickSelect = nullptr;

  int soundDevice = 0;
  HFONT defaultFont = nullptr;

  cImage logo;
  HWND logoWindow = nullptr;
  DWORD logoShownAt = 0;

  // How deep message pumps run inside long operations, and a close that
  // arrived meanwhile and waits for the main loop.
  int pumpDepth = 0;
  bool closeDeferred = false;
};

// The state of the run; reset at the start of each qoxInit.
cMainState& mainState();
void resetMainState();
