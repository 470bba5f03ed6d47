// Exercised by tests/app/start_up_test.cpp.
#include "app/qox_init.h"

#include <cstring>
#include <string>

#include "app/config_sheet.h"
#include "app/current_document.h"
#include "app/document_opening.h"
#include "app/logo.h"
#include "app/main_menus.h"
#include "app/main_placement.h"
#include "app/main_state.h"
#include "app/main_toolbar.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/program_package.h"
#include "app/settings_file.h"
#include "app/settings_part.h"
#include "app/start_libraries.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "language/variables/variables.h"
#include "platform/controls/common_controls.h"
#include "platform/gdi/text.h"
#include "platform/system/huge_pages.h"
#include "platform/text/cp949.h"
#include "platform/system/modules.h"
#include "platform/files/private_folder.h"
#include "platform/files/scratch_folder.h"
#include "platform/ui/message_box.h"
#include "platform/window/icons.h"
#include "platform/window/menus.h"
#include "platform/window/other_programs.h"
#include "platform/window/paint.h"
#include "platform/window/system_metrics.h"
#include "platform/window/window.h"
#include "services/app_info.h"
#include "services/message_boxes.h"
#include "shell/input_mode.h"
#include "shell/message_pump.h"

namespace {

constexpr const char* kLibraryName = "QO.11.DLL";
constexpr const char* kTempFolderName = "TEMP";
constexpr int kMainAccelerators = 2005;
constexpr int kFailed = -1;

bool hasFlag(int32_t flag) { return (mainState().program.flags & flag) != 0; }

// The program package, the settings file and the user libraries; false
// after showing why.
bool loadProgram() {
  cMainState& state = mainState();
  cAppInfo* app = qoApp();
  bool read = readProgramPackage(app->appFileName(), &state.program, state.globals, &state.settings.functions,
                                 &state.settings.aliases, &state.logo);
  if (read) {
    cFileName settingsFile(app->appFileName());
    settingsFile.changeExtension("INI");
    std::strncpy(state.settingsFile, settingsFile, sizeof state.settingsFile - 1);
    // Named first: a damaged settings file is told in a box that bears
    // the application's name, as every other box of the run does.
    app->setAppName(state.program.title);
    readSettingsAtStart(state.settingsFile, &state.settings);
    app->setAliasPath(state.settings.aliases);
    app->setProjectStamp(state.program.projectStamp);
    app->setLineOut(state.settings.lineOut);
    if (!state.settings.workFolder.isBlank()) app->setWorkDir(qoWithSeparator(state.settings.workFolder));
    for (int i = state.globals->count() - 1; i >= 0; --i) state.globals->get(i)->alloc();
    read = bindDllFunctions(&state.settings.functions) != 0;
  }
  if (!read) {
    qoErrorShow(state.mainWindow);
    return false;
  }
  app->setDllFunc(state.settings.functions);
  return true;
}

// The folder "TEMP" in the application's folder becomes the folder of
// temporary files. An application folder this user may not write to (a
// read-only share, a medium, an installation of another user) keeps them
// in the user's private folder instead, so that it can still be browsed.
bool makeTempFolder() {
  const cString appFolder = qoWithSeparator(qoApp()->appDir());
  cString folder = appFolder + kTempFolderName;
  bool usable = !qoIsFile(folder) && (qoIsDir(folder) || qoCreateDir(folder));
  if (!usable && !qoplat::isWritableFolder(appFolder)) {
    const std::string privateFolder = qoplat::privateTempFolder();
    if (!privateFolder.empty()) {
      qoErrorClear();
      folder = qoplat::utf8ToCp949(privateFolder).c_str();
      usable = true;
    }
  }
  if (!usable) {
    MessageBoxA(nullptr, kMsgCannotUseTempFolder, qoApp()->appName(), MB_ICONHAND | MB_OK);
    return false;
  }
  qoApp()->setTempDir(qoWithSeparator(folder));
  // The folder is the application's own scratch: what queries and open
  // documents leave there is never waited for on the disk.
  qoplat::setScratchFolder(qoApp()->tempDir());
  return true;
}

// Another copy of the same program already runs: it comes to the front.
// Brings the main window of a copy already running to the front: one of
// this process, or of another program on the desktop. A copy on the
// desktop still starting (on its logo, its window not shown yet) is found
// too: each copy marks itself as the program of that window before it
// shows anything, and one started meanwhile waits for that window.
bool anotherInstanceRuns() {
  const char* title = mainState().program.title;
  HWND other = FindWindowA(kMainWindowClass, title);
  if (other) {
    SetForegroundWindow(other);
    ShowWindow(other, SW_SHOWNORMAL);
    return true;
  }
  // Every copy holds the mark from before its logo to its end: when this
  // one gets it, no other copy runs on the desktop and there is nothing to
  // look for (one answer of the server waited for, not a look at every
  // window); of two copies started at once, the one that did not get it
  // waits for the other's window.
  if (qoplat::markProgramWindow(kMainWindowClass, title)) return false;
  return qoplat::bringOtherProgramForward(kMainWindowClass, title);
}

void releaseUserLibraries() { unbindDllFunctions(&mainState().settings.functions); }

void releaseGlobals() {
  cMainState& state = mainState();
  delete state.globals;
  state.globals = nullptr;
  state.documentStack.clear();
}

int failStart() {
  qoplat::unmarkProgramWindow();
  closeLogo();
  startLibraries().freeOdbc();
  releaseUserLibraries();
  releaseGlobals();
  unregisterMainWindowClass();
  return kFailed;
}

cFileName startDocumentPath() { return workFolderPath(mainState().program.startDocument); }

// False when the user gives up on a start document that does not exist.
bool checkStartDocument() {
  cMainState& state = mainState();
  while (!startDocumentPath().isExistNoError()) {
    MbError(state.mainWindow, kMsgStartDocumentMissing);
    if (!applySettings(state.settings, state.mainWindow)) return false;
  }
  return true;
}

void createDefaultFont() {
  cMainState& state = mainState();
  if (state.defaultFont) DeleteObject(state.defaultFont);
  state.defaultFont = nullptr;
  if (!state.program.defaultFontFace.isBlank()) {
    LOGFONTA font{};
    std::strncpy(font.lfFaceName, state.program.defaultFontFace, sizeof font.lfFaceName - 1);
    font.lfCharSet = HANGUL_CHARSET;
    HDC screen = GetDC(nullptr);
    font.lfHeight = -MulDiv(state.program.defaultFontSize, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    font.lfWidth = 0;
    state.defaultFont = CreateFontIndirectA(&font);
  }
  qoApp()->setFontDef(state.defaultFont);
}

// The steps from the zip-code table to the shown window; false to shut
// down without a loop.
bool openAndShow(const SavedPlacement& saved, int showCommand) {
  cMainState& state = mainState();
  if (!qoApp()->setPostFile(state.settings.zipFile)) qoErrorShow(state.mainWindow);
  createDefaultFont();
  if (hasFlag(kProgramLogin) && !startLibraries().login(state.mainWindow, startDocumentPath())) return false;
  if (!openStartDocument(state.program.startDocument, nullptr, false)) return false;
  RECT place = saved.hasSize ? RECT{saved.left, saved.top, saved.left + saved.width, saved.top + saved.height}
                             : centredPlacement(state.mainWindow, state.currentDocument);
  MoveWindow(state.mainWindow, place.left, place.top, place.right - place.left, place.bottom - place.top, FALSE);
  ShowWindow(state.mainWindow, showCommand);
  UpdateWindow(state.mainWindow);
  closeLogo();
  qoSetCurLanguage(1);
  return true;
}

// Everything the run made is released; the quit message's value, or the
// given code when no loop ran.
int shutdown(int exitCode) {
  cMainState& state = mainState();
  // Another copy started from now on is a copy of its own.
  qoplat::unmarkProgramWindow();
  closeLogo();
  // Document requests still waiting have no main window left to act in.
  state.deferredDocumentWork.clear();
  closeAllDocuments();
  if (IsWindow(state.mainWindow)) {
    DestroyWindow(state.mainWindow);
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT,
                 PM_REMOVE);  // the one its destruction posted
  }
  releaseUserLibraries();
  if (state.defaultFont) DeleteObject(state.defaultFont);
  state.defaultFont = nullptr;
  qoApp()->setFontDef(nullptr);
  qoApp()->setPostFile(nullptr);
  releaseGlobals();
  if (!hasFlag(kProgramNoMenu)) destroyMainMenus();
  startLibraries().freeOdbc();
  unregisterMainWindowClass();
  qoApp()->setPumpCallback(nullptr);
  qoApp()->setAppTopWindow(nullptr);
  qoplat::setScratchFolder(nullptr);
  return exitCode;
}

// Blocks of up to a few megabytes (the program package, pictures, window
// surfaces) come from the heap and return to it when freed, so that the
// next one reuses pages already in the process; the heap grows on huge
// pages: memory the system hands out anew costs a page fault per 4 KB page,
// the largest part of start-up.
void keepFreedMemoryForReuse() { qoplat::keepHeapOnHugePages(size_t{8} << 20); }

}  // namespace

int WINAPI qoxInit(HINSTANCE launcherInstance, HINSTANCE, char*, int) {
  keepFreedMemoryForReuse();
  resetMainState();
  cMainState& state = mainState();
  state.launcherInstance = launcherInstance;
  state.libraryInstance = GetModuleHandleA(kLibraryName);
  if (!state.libraryInstance) return kFailed;
  char appFile[261] = {};
  GetModuleFileNameA(launcherInstance, appFile, 260);
  qoApp()->setAppFileName(appFile);
  qoApp()->setWorkDir(appFile);
  state.globals = new cVarList;

  if (!loadProgram()) return failStart();
  if (hasFlag(kProgramPrecompiled)) qoApp()->setPrecompiled(1);
  if (!makeTempFolder()) return failStart();
  registerMainWindowClass();
  if (hasFlag(kProgramLoadRichText) && !startLibraries().loadRichText()) {
    qoErrorShow(nullptr);
    return shutdown(kFailed);
  }
  if (hasFlag(kProgramLoadOdbc) && !startLibraries().loadOdbc()) {
    qoErrorShow(nullptr);
    return failStart();
  }
  if (!hasFlag(kProgramManyInstances) && anotherInstanceRuns()) return failStart();
  InitCommonControls();
  showLogo();

  state.menuBar = hasFlag(kProgramNoMenu) ? nullptr : buildMainMenus();
  bool fixed = hasFlag(kProgramFixedSize);
  DWORD style = fixed ? WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
                      : WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  SavedPlacement saved;
  if (!fixed) readPositionFile(state.settingsFile, &saved);
  int showCommand = saved.showCommand == SW_MAXIMIZE ? SW_MAXIMIZE : SW_SHOWNORMAL;
  state.mainWindow = createMainWindow(state.program.title, style, state.menuBar);
  qoApp()->setIconApp(applicationIcon());
  if (!hasFlag(kProgramNoToolbar)) createMainToolbar(state.mainWindow, kToolbarId);
  if (!hasFlag(kProgramNoStatusBar)) state.statusBar = createStatusBar(state.mainWindow, !fixed);
  state.accelerators = LoadAcceleratorsA(state.libraryInstance, MAKEINTRESOURCEA(kMainAccelerators));
  refreshMainToolbar();

  if (!checkStartDocument() || !openAndShow(saved, showCommand)) return shutdown(kFailed);
  return shutdown(runMessageLoop());
}
