// The file layer of the run time: every file the system touches goes
// through these functions. Names may carry a "HOME:" or alias prefix,
// resolved first; a name that is blank after resolution is refused without
// a message. Failures leave the message in the error state (file noted
// where it helps) and return a null handle, 0 or false.
//
// Handles are platform file handles (platform/files/file_api.h); the
// platform layer gives them their Windows share modes between processes:
// a file opened without sharing cannot be opened by any other handle, and
// an open that conflicts with another reads as "access denied", which the
// waiting open retries on.
#pragma once

#include <functional>

#include "platform/files/file_api.h"
#include "platform/system/modules.h"
#include "platform/wintypes.h"

// Pause between two tries of a waiting open.
constexpr DWORD QO_OPEN_RETRY_PAUSE_MS = 10;

extern "C" {

// New file for reading and writing, not shared; fails when it exists.
HFILE qoCreateFile(const char* name);
// The same, but an existing file is truncated (once no one else holds it).
HFILE qoCreateFileOver(const char* name);
// Existing file for reading and writing, shared for reading and writing.
HFILE qoOpenFile(const char* name);
// Existing file for reading, shared for reading and writing.
HFILE qoOpenFileRead(const char* name);
// Existing file for reading and writing / for reading, not shared, no wait.
HFILE qoOpenFileNoShare(const char* name);
HFILE qoOpenFileReadNoShare(const char* name);
// Existing file, not shared. While another handle holds the file and the
// wait is not 0, tries again (sleeping between tries) until it opens or
// more than wait milliseconds have passed ("대기시간을 초과하였습니다.").
HFILE qoOpenFileWait(const char* name, DWORD waitMs, int readOnly);
// Existing file outside the share modes (qoplat::openOutsideShares), for
// files whose users keep each other apart with LockFile ranges.
HFILE qoOpenFileOutsideShares(const char* name, int readOnly);
int qoCloseFile(HFILE file);

// Bytes read; a system failure is shown at once, a short read only leaves
// the message.
DWORD qoRead(HFILE file, void* buffer, DWORD count);
// True when every byte was written; a failure is shown at once.
int qoWrite(HFILE file, const void* data, DWORD count);
// The new position, or -1 when the move fails (method 0 start, 1 current,
// 2 end).
int64_t qoSetFilePointer(HFILE file, int64_t offset, int method);
int64_t qoGetFilePointer(HFILE file);
// The length, or -1 for a bad handle; the position is not changed.
int64_t qoGetFileLength(HFILE file);
// Sets the end of the file; the position is kept.
int qoSetFileLength(HFILE file, int64_t length);

int qoIsFile(const char* name);
int qoIsDir(const char* name);
int qoDeleteFile(const char* name);
void _DeleteFile(const char* name);
int qoRenameFile(const char* oldName, const char* newName);
// Saving a whole new file beside the old one: when `written`, the file
// `writing` takes the place of `name` in one step; otherwise, or when that
// fails (the reason set), `writing` is deleted. Either failure notes `name`
// in the error state. 1 when the new file is in place.
int qoPutWrittenInPlace(int written, const char* writing, const char* name);
int qoCopyFile(const char* destination, const char* source);
// Copies the source over the destination, which may exist (a file the
// caller claimed for the copy); 1, or 0 with the reason in the error state
// and no half copy left behind.
int qoCopyFileOver(const char* destination, const char* source);
ULONGLONG qoDiskFreeSpace(const char* name);
int qoDiskSpaceAvailable(const char* name, ULONGLONG count);
UINT qoGetDriveType(const char* name);
int qoCreateDir(const char* folder);

HMODULE qoLoadLibrary(const char* name);
HMODULE qoGetModuleHandle(const char* name);
FARPROC qoGetProcAddress(HMODULE module, const char* function);
}

// The directory entry of an existing file (not a folder), found ignoring
// case in the work folder when the name has none; false with
// "서류를 찾을 수 없습니다." when there is none.
bool qoFindFile(const char* name, WIN32_FIND_DATAA& found);

// What a file copy tells its caller after every block: the bytes to copy
// and the bytes copied so far.
using QoCopyStep = std::function<void(int64_t total, int64_t done)>;
// Copies a file block by block (aliases resolved, free space checked), with
// step called after every block when given; a copy that stops half way is
// deleted. 1, or 0 with the message and the task "서류 복사".
int qoCopyFileStepping(const char* destination, const char* source, const QoCopyStep& step);
