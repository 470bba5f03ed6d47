// cAppIdentity: who and where the running application is (its file and
// folders, path aliases, name and main window). The file layer resolves
// names against it and the error display captions its boxes with it;
// start-up fills it through the application-information object.
#pragma once

#include "core/alias_list.h"
#include "core/cstring.h"
#include "core/memory.h"
#include "platform/wintypes.h"

class cAppIdentity : public cBase {
 public:
  cAppIdentity() = default;
  cAppIdentity(const cAppIdentity&) = delete;
  cAppIdentity& operator=(const cAppIdentity&) = delete;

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

 private:
  HWND topWindow = nullptr;
  char workFolder[261] = {};
  char tempFolder[261] = {};
  char appFile[261] = {};
  char appFolder[261] = {};
  cAliasList aliasList;
  char applicationName[261] = {};
};

// The one identity of the process; the application-information object
// reads and writes the same one.
cAppIdentity& qoAppIdentity();

extern "C" {
// The application's main window; null while there is none.
HWND QueryAppTopWindow(void);
}
