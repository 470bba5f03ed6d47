// cAppInfo: the one record of what the running application is (its file and
// folders, name, main window, message pump, user, switches from the
// program). Start-up fills it; every subsystem reads it through qoApp().
#pragma once

#include <cstdint>

#include "core/alias_list.h"
#include "core/cstring.h"
#include "core/linked_list.h"
#include "core/memory.h"
#include "platform/wintypes.h"

class cTable;

typedef int (*QoPumpCallback)(void);

class cAppInfo : public cBase {
 public:
  cAppInfo();
  ~cAppInfo();
  cAppInfo(const cAppInfo&) = delete;
  cAppInfo& operator=(const cAppInfo&) = delete;

  void setPumpCallback(QoPumpCallback pump) { pumpCallback = pump; }
  QoPumpCallback pump() const { return pumpCallback; }

  void setAppTopWindow(HWND window) { topWindow = window; }
  HWND getAppTopWindow() const { return topWindow; }

  void setAppFileName(const char* name);
  const char* appFileName() const { return appFile; }
  const char* appDir() const { return appFolder; }

  // The work folder; when it no longer exists it is first reset to the
  // application's folder.
  const char* workDir();
  // Resolves aliases; keeps an existing folder (with a trailing separator)
  // or the folder of an existing file; anything else changes nothing.
  void setWorkDir(const char* path);
  // The folder for temporary files; when it no longer exists it is first
  // set again from the application file, and when that folder cannot be
  // written a private folder of the user is taken instead.
  const char* tempDir();
  // Resolves aliases and keeps the drive-and-folder part of the result (a
  // path ending in a separator stays whole).
  void setTempDir(const char* path);

  void setAliasPath(const cAliasList& aliases) { aliasList = aliases; }
  const cAliasList* aliasPath() const { return &aliasList; }

  void setAppName(const char* name);
  const char* appName() const { return applicationName; }

  void setDllInstance(int slot, HINSTANCE instance);
  HINSTANCE instQOLD() const { return moduleQOLD; }
  HINSTANCE instQOLDES() const { return moduleQOLDES; }
  HINSTANCE instQOLODBC() const { return moduleQOLODBC; }

  void setUser(const char* id, const char* password);
  const char* userID() const { return userId; }
  const char* userPWD() const { return userPassword; }

  void setUserCancel() { userCancelFlag = 1; }
  void clearUserCancel() { userCancelFlag = 0; }
  int userCancel() const { return userCancelFlag; }
  int catchUserCancel();

  void setProjectStamp(const char* stamp) { stampText = stamp; }
  const char* projectStamp() const { return stampText; }

  void setIconApp(HICON icon) { iconApplication = icon; }
  HICON iconApp() const { return iconApplication; }

  void setDBMS(int flag) { dbmsFlag = flag; }
  int isDBMS() const { return dbmsFlag; }

  void setLineOut(int number) { outsideLine = number; }
  int lineOut() const { return outsideLine; }

  void connectAdd(void* handle) { connections.append(handle); }
  void connectRemove(void* handle);
  int connectCount() const { return connections.count(); }
  void* connectHandle(int index) const { return connections.data(index); }

  void setPrecompiled(int flag) { precompiledFlag = flag; }
  int precompiled() const { return precompiledFlag; }

  // The program's rounding of reals to integers (1 truncate, 2 away from
  // zero, other values half up); every executor takes it when it starts.
  void setRoundMode(int16_t mode) { roundModeValue = mode; }
  int16_t roundMode() const { return roundModeValue; }

  void setAlignMode(int mode);
  int alignMode() const { return alignModeValue; }

  cTable* postTable() const { return zipTable; }

 private:
  QoPumpCallback pumpCallback;
  HWND topWindow;
  char workFolder[261];
  char tempFolder[261];
  char appFile[261];
  char appFolder[261];
  cTable* zipTable;
  HINSTANCE moduleQOLD;
  HINSTANCE moduleQOLDES;
  HINSTANCE moduleQOLODBC;
  char userId[21];
  char userPassword[9];
  cAliasList aliasList;
  int userCancelFlag;
  cString stampText;
  HFONT fontDefault;
  HFONT fontProcedure;
  HICON iconApplication;
  int dbmsFlag;
  int outsideLine;
  cLL connections;
  int precompiledFlag;
  int alignModeValue;
  int16_t roundModeValue;
  char applicationName[261];
};

// The one application-information object of the process; never null.
cAppInfo* qoApp();

extern "C" {
// Runs the message-pump step the main window registered, if any.
void qoMsgProcess(void);
// The application's main window; null while there is none.
HWND QueryAppTopWindow(void);
// The program's rounding mode (cAppInfo::roundMode).
int16_t QueryRound(void);
}
