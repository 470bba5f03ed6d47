// Dynamic libraries and the program's own module, by Windows names. A name
// without a folder is looked for in the folder of the run time's libraries
// (beside libqoplatform.so, where qo.11, the plug-ins and qolaunch live),
// never through the system search path; "QO.11.DLL" and "qo.11" name the
// same file, and letters match without regard to ASCII case.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wintypes.h"

typedef INT_PTR (*FARPROC)(void);

extern "C" {

// Loads (or finds already loaded) a library; null with the last error set
// (ERROR_MOD_NOT_FOUND) when it is missing or refuses to load.
HMODULE LoadLibraryA(LPCSTR name);
BOOL FreeLibrary(HMODULE module);

// An exported symbol; null with ERROR_PROC_NOT_FOUND when it is missing.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

// Null names the program itself; otherwise a loaded library by name.
HMODULE GetModuleHandleA(LPCSTR name);

// The module's full file name (CP949); the program itself for null. Returns
// the length copied, cut to size - 1; 0 for an unknown module.
DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
}

namespace qoplat {

// The folder of the run time's libraries, host form, with a trailing '/'.
std::string runtimeLibraryFolder();

// Full host path of the file a library name maps to, or "" when none exists.
std::string resolveLibraryPath(const char* name);

// What tells a library file apart from the file once at its path: device,
// file number, size and time of its last change. Equal stamps: the same
// file, unchanged (library files are written by installers, never by us).
struct LibraryStamp {
  uint64_t device = 0, number = 0;
  int64_t size = 0, changedNs = 0;
  bool operator==(const LibraryStamp&) const = default;
};
// The stamp of the file at the host path; false when there is none.
bool libraryStamp(const std::string& path, LibraryStamp& stamp);

}  // namespace qoplat
