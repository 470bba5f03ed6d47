// What the shell keeps for the run of an application (one instance, from
// qoxInit until it returns): the program, the settings, the main window and
// its documents, the modeless tool dialogs, the logo, and the message pump's
// nesting.
#pragma once

#include <functional>
#include <vector>

#include "app/main_settings.h"
#include "app/program.h"
#include "core/cstring.h"
#include "core/image.h"
#include "platform/wintypes.h"

class cToolbar;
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
  // The toolbar with its six pictures, and the list of buttons it shows.
  cToolbar* toolbar = nullptr;
  HBITMAP toolbarPictures[6] = {};
  const int* shownButtons = nullptr;
  HMENU menuBar = nullptr;
  HACCEL accelerators = nullptr;
  // The current view's own menu bar (null when it has none), the library's
  // pop-ups for documents (in the order of kMainPopupNames) and the pop-ups
  // now in the document slots of the bar.
  HMENU viewMenu = nullptr;
  HMENU popups[8] = {};
  HMENU documentSlots[4] = {};

  // The modeless tool dialogs, offered every message first (null when closed).
  HWND calculator = nullptr;
  HWND findDialog = nullptr;
  HWND quickSelect = nullptr;
  // Where each stood when it last closed (0, 0 before it ever opened).
  POINT calculatorAt{};
  POINT findAt{};
  POINT quickSelectAt{};

  int soundDevice = 0;
  HFONT defaultFont = nullptr;

  cImage logo;
  HWND logoWindow = nullptr;
  DWORD logoShownAt = 0;

  // How deep message pumps run inside long operations, and a close that
  // arrived meanwhile and waits for the main loop.
  int pumpDepth = 0;
  bool closeDeferred = false;
  // Whether the main loop is inside one of its steps, and the document work
  // (opening, replacing, closing documents) asked for meanwhile: it waits
  // for the end of the step, when no window procedure of a document can be
  // running below it, and is then carried out in order.
  bool loopStepRunning = false;
  std::vector<std::function<void()>> deferredDocumentWork;
};

// The state of the run; reset at the start of each qoxInit.
cMainState& mainState();
void resetMainState();
