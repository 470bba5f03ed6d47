// File names as the run time writes them: Windows-style texts that may
// begin with "HOME:" (the application's folder) or with an alias of the
// program and a colon. cFileName holds one name as given; the flat
// functions resolve prefixes, compose full names, split names into their
// parts, replace extensions and make unique temporary names. A full name
// is at most 259 bytes; output buffers hold at least 260.
#pragma once

#include "core/cstring.h"
#include "core/date_time.h"
#include "core/memory.h"

// Room of every output buffer of the name functions, NUL included.
constexpr int QO_MAX_PATH = 260;

// Parts of a name for qoSplitPath and cFileName::split.
enum {
  QO_PATH_DRIVE = 0,
  QO_PATH_FOLDER = 1,
  QO_PATH_DRIVE_FOLDER = 2,
  QO_PATH_NAME = 3,
  QO_PATH_EXTENSION = 4,
  QO_PATH_NAME_EXTENSION = 5,
};

class cFileName : public cBase {
 public:
  cFileName() {}
  cFileName(const char* text) : name(text) {}
  cFileName(const cFileName& other) : cBase(), name(other.name) {}
  cFileName& operator=(const char* text);
  cFileName& operator=(const cFileName& other);
  cFileName& operator=(const cString& text);

  operator const char*() const { return name; }
  char operator[](int position) const;
  int length() const { return name.length(); }
  bool isBlank() const { return name.isBlank(); }

  bool isExtension(const char* extension) const;
  void changeExtension(const char* extension);
  void getTempName();
  void fullWithDir(const char* text, const char* defaultFolder, const char* defaultExtension);
  void fullWithFriend(const char* text, const char* friendName, const char* defaultExtension);
  // Resolves a leading "HOME:" or alias prefix in place. Returns 0 (and
  // leaves the name as it was) when a chain of aliases does not end.
  int parseAlias();

  cString getDir() const { return split(QO_PATH_DRIVE_FOLDER); }
  cString getNameExt() const { return split(QO_PATH_NAME_EXTENSION); }
  cString getNameOnly() const { return split(QO_PATH_NAME); }
  cString getExtension() const { return split(QO_PATH_EXTENSION); }

  // File queries and operations.
  int exists() const;
  int isExistNoError() const;
  // True when the file exists but cannot be opened without sharing.
  int isOpened() const;
  int kill() const;
  int rename(const char* newName) const;
  int64_t size() const;
  // 1 last access, 2 last write, any other kind the creation, in local
  // time; the timestamp 0 when the file is not found.
  cTimestamp time(int kind) const;

 private:
  cString split(int part) const;

  cString name;
};

extern "C" {

void qoMakeFullName(char* out, const char* name, const char* defaultFolder, const char* defaultExtension);
void qoSplitPath(char* out, const char* name, int part);
void qoChangeExtension(char* out, const char* name, const char* extension);
int qoHasNoDrvDir(const char* name);
void _GetTempFileName(char* out, const char* folder, const char* extension);
}

// The alias-resolved form of a name ("" for a null name); false when a
// chain of aliases does not end (the result is then the name as given).
bool qoResolveAlias(const char* name, cString& resolved);

// Whether two paths name the same file as the system compares names:
// letters in either case, '\\' and '/' alike.
bool qoSamePath(const char* a, const char* b);

// Whether a folder is written as a host path: from the root ("/home/u/app")
// and without a backslash. What is joined under such a folder reads with
// "/" throughout; under any other folder with "\\".
bool qoIsHostFolder(const char* folder);
// The folder with a separator at its end, of that style ("" stays "").
cString qoWithSeparator(const char* folder);

// True for the address schemes that name no file: "http:", "ftp:",
// "news:", "mailto:" at the start, ignoring case.
bool qoIsAddressScheme(const char* name);
