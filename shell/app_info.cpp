/*
 * Holds the process-wide application record behind qoApp() and keeps its folders usable. The
 * application file name is the fallback for both folders: workDir and tempDir test the stored
 * folder when read and derive it again from that name if it is gone, so setAppFileName has to run
 * first for the fallback to work. A cancel request is a flag that catchUserCancel consumes after
 * pumping messages.
 */
#include "shell/app_info.h"

#include <cstring>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/str_functions.h"
#include "platform/files/private_folder.h"
#include "platform/text/cp949.h"

cAppInfo::cAppInfo()
    : pumpCallback(nullptr),
      topWindow(nullptr),
      workFolder{},
      tempFolder{},
      appFile{},
      appFolder{},
      zipTable(nullptr),
      moduleQOLD(nullptr),
      moduleQOLDES(nullptr),
      moduleQOLODBC(nullptr),
      userId{},
      userPassword{},
      userCancelFlag(0),
      fontDefault(nullptr),
      fontProcedure(nullptr),
      iconApplication(nullptr),
      dbmsFlag(0),
      outsideLine(0),
      precompiledFlag(0),
      alignModeValue(0),
      roundModeValue(0),
      applicationName{} {}

cAppInfo::~cAppInfo() = default;

void cAppInfo::setAppFileName(const char* name) {
  strCopyToField(appFile, name);
  // The drive and folder part: everything up to the last separator.
  int cut = 0;
  for (int i = 0; appFile[i];) {
    unsigned char c = static_cast<unsigned char>(appFile[i]);
    if (c == '\\' || c == '/' || c == ':') cut = i + 1;
    // A byte of 0x80 or more is skipped together with its successor as one two-byte character, so
    // a second byte is not mistaken for a separator. A lone lead byte at the end advances by one,
    // which keeps the loop from passing the terminator.
    i += (c >= 0x80 && appFile[i + 1]) ? 2 : 1;
  }
  // "C:\app\x.exe" gives cut 7 and the folder "C:\app\"; a name without a separator gives an empty
  // folder.
  std::memcpy(appFolder, appFile, static_cast<size_t>(cut));
  appFolder[cut] = 0;
}

namespace {

// The folder with a separator at its end: "\\" for Windows-style names,
// "/" for host paths.
void storeFolder(char (&field)[261], const char* folder) {
  cString text = folder;
  int n = text.length();
  if (n && text[n - 1] != '\\' && text[n - 1] != '/') {
    bool hostStyle = text[0] == '/' && strSearch(text, "\\", -1) < 0;
    text << (hostStyle ? "/" : "\\");
  }
  strCopyToField(field, text);
}

}  // namespace

const char* cAppInfo::workDir() {
  // Checking the application file may itself ask for the work folder.
  static bool resetting = false;
  // While a reset runs, a nested call returns the stored folder as it is instead of recursing.
  if (!resetting && !qoIsDir(workFolder)) {
    resetting = true;
    setWorkDir(appFile);
    resetting = false;
  }
  return workFolder;
}

void cAppInfo::setWorkDir(const char* path) {
  cString resolved;
  qoResolveAlias(path, resolved);
  if (resolved.isBlank()) return;
  // The blank-path return comes before this call, so each path from here on reaches the matching
  // qoErrorStart.
  qoErrorStop();
  if (qoIsDir(resolved)) {
    storeFolder(workFolder, resolved);
  } else if (qoIsFile(resolved)) {
    char folder[QO_MAX_PATH] = {};
    qoSplitPath(folder, resolved, QO_PATH_DRIVE_FOLDER);
    if (folder[0]) strCopyToField(workFolder, folder);
  }
  qoErrorStart();
}

const char* cAppInfo::tempDir() {
  if (!tempFolder[0] || !qoIsDir(tempFolder)) setTempDir(appFile);
  // Tested after the retry above, so the application's folder gets the first chance. If no private
  // folder can be had either, the stored value is returned unchanged.
  if (!tempFolder[0] || !qoplat::isWritableFolder(tempFolder)) {
    std::string privateFolder = qoplat::privateTempFolder();
    if (!privateFolder.empty()) strCopyToField(tempFolder, qoplat::utf8ToCp949(privateFolder).c_str());
  }
  return tempFolder;
}

void cAppInfo::setTempDir(const char* path) {
  cString resolved;
  qoResolveAlias(path, resolved);
  if (resolved.isBlank()) return;
  char folder[QO_MAX_PATH] = {};
  qoSplitPath(folder, resolved, QO_PATH_DRIVE_FOLDER);
  strCopyToField(tempFolder, folder);
}

void cAppInfo::setAppName(const char* name) { strCopyToField(applicationName, name); }

void cAppInfo::setDllInstance(int slot, HINSTANCE instance) {
  switch (slot) {
    case 0: moduleQOLD = instance; break;
    case 1: moduleQOLDES = instance; break;
    case 2: moduleQOLODBC = instance; break;
    default: break;
  }
}

void cAppInfo::setUser(const char* id, const char* password) {
  strCopyToField(userId, id);
  strCopyToField(userPassword, password);
}

int cAppInfo::catchUserCancel() {
  // Pumping comes first so that a click or key still waiting can set the flag before it is tested.
  // Clearing the flag then makes one request stop one operation.
  qoMsgProcess();
  if (!userCancelFlag) return 0;
  userCancelFlag = 0;
  qoErrorSetMsg("실행이 취소되었습니다 !!");
  return 1;
}

void cAppInfo::connectRemove(void* handle) {
  // Removes one entry, the latest match; a handle added twice needs two removals.
  for (int i = connections.count() - 1; i >= 0; --i) {
    if (connections.data(i) == handle) {
      connections.remove(i);
      return;
    }
  }
}

void cAppInfo::setAlignMode(int mode) {
  if (mode > 12) mode = 12;
  // Drops an odd mode to the even one below: 7 becomes 6, while 13 is first capped to 12.
  alignModeValue = mode - mode % 2;
}

cAppInfo* qoApp() {
  static cAppInfo app;
  return &app;
}

extern "C" {

void qoMsgProcess(void) {
  if (QoPumpCallback pump = qoApp()->pump()) pump();
}

HWND QueryAppTopWindow(void) { return qoApp()->getAppTopWindow(); }

int16_t QueryRound(void) { return qoApp()->roundMode(); }
}
