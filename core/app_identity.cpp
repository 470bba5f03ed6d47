// Exercised by tests/services/app_info_folders_test.cpp.
#include "core/app_identity.h"

#include <cstring>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/str_functions.h"
#include "platform/files/private_folder.h"
#include "platform/text/cp949.h"

void cAppIdentity::setAppFileName(const char* name) {
  strCopyToField(appFile, name);
  // The drive and folder part: everything up to the last separator.
  int cut = 0;
  // For "C:\APP\RUN.EXE" cut moves through 2, 3 and 7, leaving "C:\APP\"; a bare name leaves an
  // empty folder. A byte from 0x80 up takes its successor along, so a second byte is never tested
  // as a separator, and a lone one at the end cannot step past the terminator.
  for (int i = 0; appFile[i];) {
    unsigned char c = static_cast<unsigned char>(appFile[i]);
    if (c == '\\' || c == '/' || c == ':') cut = i + 1;
    i += (c >= 0x80 && appFile[i + 1]) ? 2 : 1;
  }
  std::memcpy(appFolder, appFile, static_cast<size_t>(cut));
  appFolder[cut] = 0;
}

const char* cAppIdentity::workDir() {
  // Checking the application file may itself ask for the work folder.
  static bool resetting = false;
  if (!resetting && !qoIsDir(workFolder)) {
    resetting = true;
    setWorkDir(appFile);
    resetting = false;
  }
  return workFolder;
}

void cAppIdentity::setWorkDir(const char* path) {
  cString resolved;
  qoResolveAlias(path, resolved);
  if (resolved.isBlank()) return;
  // The blank result returns before this call, so it is always matched by qoErrorStart() below.
  qoErrorStop();
  if (qoIsDir(resolved)) {
    strCopyToField(workFolder, qoWithSeparator(resolved));
  } else if (qoIsFile(resolved)) {
    char folder[QO_MAX_PATH] = {};
    qoSplitPath(folder, resolved, QO_PATH_DRIVE_FOLDER);
    if (folder[0]) strCopyToField(workFolder, folder);
  }
  qoErrorStart();
}

const char* cAppIdentity::tempDir() {
  if (!tempFolder[0] || !qoIsDir(tempFolder)) setTempDir(appFile);
  // Runs after the reset above, so it also catches an application folder that exists but cannot be
  // written. If no private folder is found either, tempFolder stays as it was.
  if (!tempFolder[0] || !qoplat::isWritableFolder(tempFolder)) {
    std::string privateFolder = qoplat::privateTempFolder();
    if (!privateFolder.empty()) strCopyToField(tempFolder, qoplat::utf8ToCp949(privateFolder).c_str());
  }
  return tempFolder;
}

// Unlike setWorkDir(), does not check that the folder exists. "C:\TMP" keeps only "C:\", while
// "C:\TMP\" is kept whole.
void cAppIdentity::setTempDir(const char* path) {
  cString resolved;
  qoResolveAlias(path, resolved);
  if (resolved.isBlank()) return;
  char folder[QO_MAX_PATH] = {};
  qoSplitPath(folder, resolved, QO_PATH_DRIVE_FOLDER);
  strCopyToField(tempFolder, folder);
}

void cAppIdentity::setAppName(const char* name) { strCopyToField(applicationName, name); }

cAppIdentity& qoAppIdentity() {
  static cAppIdentity identity;
  return identity;
}

extern "C" HWND QueryAppTopWindow(void) { return qoAppIdentity().getAppTopWindow(); }
