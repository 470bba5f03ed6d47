#include "core/files.h"

#include <string>

#include "core/app_identity.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/messages.h"
#include "core/name_flush.h"
#include "core/str_functions.h"
#include "platform/clock/clock.h"
#include "platform/files/file_api.h"
#include "platform/files/folder_sync.h"
#include "platform/files/host_path.h"
#include "platform/system/last_error.h"

namespace {

// The alias-resolved name; false for a name that is blank after it.
bool resolvedName(const char* name, cString& out) {
  qoResolveAlias(name, out);
  return out.hasContent();
}

// The handle, or the system error with the name noted when there is none.
template <class Handle>
Handle noted(Handle handle, const char* failure, const char* name) {
  if (!handle) {
    qoErrorSetSystem(failure);
    qoErrorSetFile(name);
  }
  return handle;
}

HFILE openWith(const char* name, DWORD access, DWORD share, DWORD disposition, const char* failure) {
  cString path;
  if (!resolvedName(name, path)) return nullptr;
  return noted(CreateFileA(path, access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr), failure, name);
}

constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;

bool isDriveRoot(const char* name) {
  return strLen(name) == 3 && isAlpha(static_cast<unsigned char>(name[0])) && name[1] == ':' && name[2] == '\\';
}

// What the run time counts as a file: anything but a folder, with ordinary
// attributes.
bool plainFileAttributes(DWORD a) {
  return !(a & FILE_ATTRIBUTE_DIRECTORY) &&
         (a == 0 || (a & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE |
                          FILE_ATTRIBUTE_NORMAL)));
}

// The alias-resolved full name of a file and its last part; false when it
// names no file.
bool fullFileName(const char* name, char (&full)[QO_MAX_PATH], cString& wanted) {
  cString resolved;
  qoResolveAlias(name, resolved);
  qoMakeFullName(full, resolved, nullptr, nullptr);
  wanted = cFileName(full).getNameExt();
  return full[0] && wanted.hasContent();
}

void fileNotFound(const char* name) {
  errSetMsg(kMsgFileNotFound, QO_ERRNO_NO_FILE);
  qoErrorSetFile(name);
}

}  // namespace

bool qoFindFile(const char* name, WIN32_FIND_DATAA& found) {
  char full[QO_MAX_PATH] = {};
  cString wanted;
  bool match = false;
  if (fullFileName(name, full, wanted)) {
    HFINDFILE search = FindFirstFileA(full, &found);
    if (search) {
      do {
        match = plainFileAttributes(found.dwFileAttributes) && strIsEqualNoCase(found.cFileName, wanted);
      } while (!match && FindNextFileA(search, &found));
      FindClose(search);
    }
  }
  if (!match) fileNotFound(name);
  return match;
}

extern "C" {

HFILE qoCreateFile(const char* name) { return openWith(name, kReadWrite, 0, CREATE_NEW, kMsgCannotCreateFile); }

HFILE qoCreateFileOver(const char* name) { return openWith(name, kReadWrite, 0, CREATE_ALWAYS, kMsgCannotCreateFile); }

HFILE qoOpenFile(const char* name) { return openWith(name, kReadWrite, kShareAll, OPEN_EXISTING, kMsgCannotOpenFile); }

HFILE qoOpenFileRead(const char* name) {
  return openWith(name, GENERIC_READ, kShareAll, OPEN_EXISTING, kMsgCannotOpenFile);
}

HFILE qoOpenFileNoShare(const char* name) { return qoOpenFileWait(name, 0, 0); }

HFILE qoOpenFileReadNoShare(const char* name) { return qoOpenFileWait(name, 0, 1); }

HFILE qoOpenFileWait(const char* name, DWORD waitMs, int readOnly) {
  cString path;
  if (!resolvedName(name, path)) return nullptr;
  DWORD access = readOnly ? GENERIC_READ : kReadWrite;
  DWORD start = GetTickCount();
  for (;;) {
    HFILE file = CreateFileA(path, access, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file) return file;
    DWORD error = GetLastError();
    if (waitMs == 0 || (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)) break;
    if (GetTickCount() - start > waitMs) {
      qoErrorSetMsg(kMsgWaitTimedOut);
      qoErrorSetFile(name);
      return nullptr;
    }
    Sleep(QO_OPEN_RETRY_PAUSE_MS);
  }
  qoErrorSetSystem(kMsgCannotOpenFile);
  qoErrorSetFile(name);
  return nullptr;
}

HFILE qoOpenFileOutsideShares(const char* name, int readOnly) {
  cString path;
  if (!resolvedName(name, path)) return nullptr;
  return noted(qoplat::openOutsideShares(path, !readOnly), kMsgCannotOpenFile, name);
}

int qoCloseFile(HFILE file) {
  if (CloseHandle(file)) return 1;
  qoErrorSetSystem(kMsgCannotCloseFile);
  return 0;
}

DWORD qoRead(HFILE file, void* buffer, DWORD count) {
  DWORD done = 0;
  if (!ReadFile(file, buffer, count, &done, nullptr)) {
    qoErrorSetSystem(kMsgCannotReadFile);
    qoErrorShowFileFailure(QueryAppTopWindow());
  } else if (done < count) {
    qoErrorSetMsg(kMsgCannotReadFile);
  }
  return done;
}

int qoWrite(HFILE file, const void* data, DWORD count) {
  DWORD done = 0;
  if (!WriteFile(file, data, count, &done, nullptr)) {
    qoErrorSetSystem(kMsgCannotWriteFile);
  } else if (done < count) {
    qoErrorSetMsg(kMsgCannotWriteFile);
  } else {
    return 1;
  }
  qoErrorShowFileFailure(QueryAppTopWindow());
  return 0;
}

int64_t qoSetFilePointer(HFILE file, int64_t offset, int method) {
  LONGLONG position = 0;
  if (!SetFilePointerEx(file, offset, &position, static_cast<DWORD>(method))) return -1;
  return position;
}

int64_t qoGetFilePointer(HFILE file) { return qoSetFilePointer(file, 0, FILE_CURRENT); }

int64_t qoGetFileLength(HFILE file) {
  LONGLONG size = 0;
  if (!GetFileSizeEx(file, &size)) return -1;
  return size;
}

int qoSetFileLength(HFILE file, int64_t length) {
  int64_t keep = qoGetFilePointer(file);
  if (keep < 0 || qoSetFilePointer(file, length, FILE_BEGIN) < 0) return 0;
  BOOL ok = SetEndOfFile(file);
  qoSetFilePointer(file, keep, FILE_BEGIN);
  return ok ? 1 : 0;
}

int qoIsFile(const char* name) {
  // The name as the disk has it (found ignoring case), when it is a file,
  // answers at once, and so does a name that no name of its folder matches
  // in any case, or whose folder is not there: finding it looked at every
  // name there already (a second read of the folder was most of the time of
  // a check for a missing file). Otherwise, where the name found is not a
  // file, every name of the folder that matches it is looked at: another
  // one may be.
  char full[QO_MAX_PATH] = {};
  cString wanted;
  if (fullFileName(name, full, wanted)) {
    DWORD attributes = GetFileAttributesA(full);
    if (attributes != INVALID_FILE_ATTRIBUTES && plainFileAttributes(attributes)) return 1;
    DWORD why = attributes == INVALID_FILE_ATTRIBUTES ? GetLastError() : ERROR_SUCCESS;
    if (why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND) {
      fileNotFound(name);
      return 0;
    }
  }
  WIN32_FIND_DATAA found;
  return qoFindFile(name, found) ? 1 : 0;
}

int qoIsDir(const char* name) {
  cString path;
  if (!resolvedName(name, path)) return 0;
  if (isDriveRoot(path)) return 1;
  DWORD attributes = GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : 0;
}

int qoDeleteFile(const char* name) {
  cString path;
  if (!resolvedName(name, path)) return 1;
  if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_FILE_NOT_FOUND) return 1;
  if (DeleteFileA(path) || GetLastError() == ERROR_FILE_NOT_FOUND) return 1;
  qoErrorSetSystem(kMsgCannotDeleteFile);
  qoErrorSetFile(name);
  return 0;
}

void _DeleteFile(const char* name) {
  qoErrorStop();
  qoDeleteFile(name);
  qoErrorStart();
}

int qoRenameFile(const char* oldName, const char* newName) {
  cString from;
  cString to;
  if (!resolvedName(oldName, from) || !resolvedName(newName, to)) return 0;
  if (MoveFileA(from, to)) return 1;
  cString text = kMsgCannotRenameFile;
  text << "\n" << oldName << "\n--> " << newName;
  qoErrorSetSystem(text);
  return 0;
}

bool qoWrittenOnDisk(const char* name) {
  HFILE file = CreateFileA(name, GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  bool flushed = file && FlushFileBuffers(file);
  DWORD cause = GetLastError();
  if (file) CloseHandle(file);
  SetLastError(cause);
  return flushed;
}

bool qoNameOnDisk(const char* name) {
  std::string host;
  if (qoplat::hostPathOf(name, host) && qoplat::syncFolderOf(host)) return true;
  qoErrorSetSystem(kMsgCannotWriteFile);
  qoErrorSetFile(name);
  return false;
}

int qoPutWrittenInPlace(int written, const char* writing, const char* name) {
  // The new file's bytes reach the disk before it takes the name: a power
  // cut after the rename must not leave the name on bytes that never came.
  if (written && !qoWrittenOnDisk(writing)) {
    qoErrorSetSystem(kMsgCannotWriteFile);
    written = 0;
  }
  if (written && !MoveFileExA(writing, name, MOVEFILE_REPLACE_EXISTING)) {
    cString text = kMsgCannotRenameFile;
    text << "\n" << writing << "\n--> " << name;
    qoErrorSetSystem(text);
    written = 0;
  }
  // The name reaches the disk before the save returns. When it cannot,
  // the new file holds the name all the same: nothing to delete, but the
  // save is not reported done.
  if (written && !qoNameOnDisk(name)) return 0;
  if (written) return 1;
  if (GetFileAttributesA(writing) != INVALID_FILE_ATTRIBUTES) DeleteFileA(writing);
  qoErrorSetFile(name);
  return 0;
}

int qoCopyFile(const char* destination, const char* source) {
  return qoCopyFileStepping(destination, source, nullptr);
}

ULONGLONG qoDiskFreeSpace(const char* name) {
  if (!name || !*name) return 0;
  if (name[0] == '\\' && name[1] == '\\') return 100000000ULL;
  cString path;
  if (!resolvedName(name, path)) return 0;
  ULONGLONG available = 0;
  if (!GetDiskFreeSpaceExA(path, &available, nullptr, nullptr)) {
    qoErrorSetSystem(kMsgFailureInGetDiskFreeSpace);
    return 0;
  }
  return available;
}

int qoDiskSpaceAvailable(const char* name, ULONGLONG count) {
  if (qoDiskFreeSpace(name) > count) return 1;
  qoErrorSetMsg(kMsgInsufficientDiskSpace);
  return 0;
}

UINT qoGetDriveType(const char* name) {
  cString path;
  if (!resolvedName(name, path)) return 0;
  // On the host a drive is the file system that holds the folder.
  char folder[QO_MAX_PATH] = {};
  qoMakeFullName(folder, path, nullptr, nullptr);
  cString where = cFileName(folder).getDir();
  return GetDriveTypeA(where.hasContent() ? where.data() : folder);
}

int qoCreateDir(const char* folder) {
  cString name = folder;
  int n = name.length();
  if (n && name[n - 1] == '\\') {
    char copy[QO_MAX_PATH] = {};
    strCopyToField(copy, QO_MAX_PATH, name);
    if (n - 1 < QO_MAX_PATH) copy[n - 1] = 0;
    name = copy;
  }
  if (name.isBlank()) {
    qoErrorSetMsg(kMsgNoPathInformationForCreatingDirectory);
    return 0;
  }
  if (CreateDirectoryA(name, nullptr)) return 1;
  qoErrorSetMsg(kMsgCanNotCreateANewFolder);
  return 0;
}

HMODULE qoLoadLibrary(const char* name) { return noted(LoadLibraryA(name), kMsgCannotLoadLibrary, name); }

HMODULE qoGetModuleHandle(const char* name) {
  return noted(GetModuleHandleA(name), kMsgGetModuleHandleReturnedNULL, name);
}

FARPROC qoGetProcAddress(HMODULE module, const char* function) {
  FARPROC address = GetProcAddress(module, function);
  if (!address) {
    qoErrorSetSystem(kMsgGetProcAddressReturnedNULL);
    qoErrorSetTask(function);
  }
  return address;
}
}
