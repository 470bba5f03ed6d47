// cAppInfo: the one record of what the running application is (its file and
// folders, name, main window, message pump, user, switches from the
// program). Start-up fills it; every subsystem reads it through qoApp().
#pragma once

#include <cstdint>

#include "core/app_identity.h"
#include "core/cstring.h"
#include "core/linked_list.h"
#include "core/memory.h"
#include "platform/wintypes.h"

class cTable;
class cDllFuncList;

typedef int (*QoPumpCallback)(void);

class cAppInfo : public cBase {
 public:
  cAppInfo();
  ~cAppInfo();
  cAppInfo(const cAppInfo&) = delete;
  cAppInfo& operator=(const cAppInfo&) = delete;

  void setPumpCallback(QoPumpCallback pump) { pumpCallback = pump; }
  QoPumpCallback pump() const { return pumpCallback; }

  // Who and where the application is: kept in the core's identity record.
  void setAppTopWindow(HWND window) { qoAppIdentity().setAppTopWindow(window); }
  HWND getAppTopWindow() const { return qoAppIdentity().getAppTopWindow(); }
  void setAppFileName(const char* name) { qoAppIdentity().setAppFileName(name); }
  const char* appFileName() const { return qoAppIdentity().appFileName(); }
  const char* appDir() const { return qoAppIdentity().appDir(); }
  const char* workDir() { return qoAppIdentity().workDir(); }
  void setWorkDir(const char* path) { qoAppIdentity().setWorkDir(path); }
  const char* tempDir() { return qoAppIdentity().tempDir(); }
  void setTempDir(const char* path) { qoAppIdentity().setTempDir(path); }
  void setAliasPath(const cAliasList& aliases) { qoAppIdentity().setAliasPath(aliases); }
  const cAliasList* aliasPath() const { return qoAppIdentity().aliasPath(); }
  void setAppName(const char* name) { qoAppIdentity().setAppName(name); }
  const char* appName() const { return qoAppIdentity().appName(); }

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

  // The shared 9-point, 7-point and 9-point bold UI fonts that library
  // start-up makes; null until then.
  void setUIFonts(HFONT normal9, HFONT normal7, HFONT bold9);
  HFONT fontQOL() const { return uiFont9; }
  HFONT fontQOL7() const { return uiFont7; }
  HFONT fontQOLBOLD() const { return uiFontBold9; }
  // The program's default font and the procedure font; each falls back to
  // the shared 9-point UI font while none is set. The object does not own
  // them.
  void setFontDef(HFONT font) { fontDefault = font; }
  HFONT fontDef() const { return fontDefault ? fontDefault : uiFont9; }
  void setFontProc(HFONT font) { fontProcedure = font; }
  HFONT fontProc() const { return fontProcedure ? fontProcedure : uiFont9; }

  // The zip-code table: the old one is closed; an empty name leaves none
  // and answers 1; otherwise 1 when the named table opened with its
  // logical index, 0 with the reason in the error state. Opening tables is
  // the storage engine's, which defines this.
  int setPostFile(const char* path);
  cTable* postTable() const { return zipTable; }

  // The program's user-library functions. The language keeps the list
  // (every compilation and executor reads it there) and defines these.
  void setDllFunc(const cDllFuncList& functions);
  void setDllFunc();
  const cDllFuncList& dllFunc() const;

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

  void setAlignMode(int mode);
  int alignMode() const { return alignModeValue; }

 private:
  QoPumpCallback pumpCallback;
  cTable* zipTable;
  HINSTANCE moduleQOLD;
  HINSTANCE moduleQOLDES;
  HINSTANCE moduleQOLODBC;
  char userId[21];
  char userPassword[9];
  int userCancelFlag;
  cString stampText;
  HFONT fontDefault;
  HFONT fontProcedure;
  HFONT uiFont9;
  HFONT uiFont7;
  HFONT uiFontBold9;
  HICON iconApplication;
  int dbmsFlag;
  int outsideLine;
  cLL connections;
  int precompiledFlag;
  int alignModeValue;
};

// The one application-information object of the process; never null.
cAppInfo* qoApp();

extern "C" {
// Runs the message-pump step the main window registered, if any.
void qoMsgProcess(void);
}
