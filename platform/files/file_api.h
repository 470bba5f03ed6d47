// Files by Windows rules over the host file system.
//
// Names are Windows-style CP949 texts (platform/files/host_path.h). A file
// handle is a 32-bit id (HFILE); a null handle means no file, and every
// failure leaves a Windows error code in the last error.
//
// Share modes are real between processes and between handles of one
// process: every open holds open-file-description locks (F_OFD_SETLK) on a
// reserved byte range beyond any data saying what it does (reads, writes)
// and what it refuses to others (reading, writing). An open that conflicts
// with an open of another handle fails with ERROR_ACCESS_DENIED, the code
// that waiting opens retry on. A process that ends gives its locks back.
// On a file system that refuses such locks, opens go on without keeping
// each other out.
//
// LockFile ranges are open-file-description locks as well: exclusive,
// never waiting, refused (ERROR_LOCK_VIOLATION) over a range that another
// handle or this handle already locks. They are advisory: reads and writes
// of other handles are not stopped by them.
#pragma once

#include "platform/wintypes.h"

QO_DECLARE_HANDLE(HFILE);
QO_DECLARE_HANDLE(HFINDFILE);

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u

#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

// 100-nanosecond intervals since 1601-01-01 00:00:00 UTC.
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];  // CP949
  CHAR cAlternateFileName[14];
};

extern "C" {

// Opens or creates a file. access: GENERIC_READ and/or GENERIC_WRITE;
// share: FILE_SHARE_* that others may still do; disposition: CREATE_NEW
// (fails with ERROR_FILE_EXISTS when a file of that name exists, found
// ignoring case), CREATE_ALWAYS, OPEN_EXISTING, OPEN_ALWAYS or
// TRUNCATE_EXISTING. A file is truncated only after the share check
// passed. A file that nobody may write (FILE_ATTRIBUTE_READONLY) refuses
// an open for writing with ERROR_FILE_READ_ONLY, a refusal that waiting
// for other users does not end. security, flags and templateFile are
// ignored. Null on failure.
HFILE CreateFileA(LPCSTR name, DWORD access, DWORD share, void* security, DWORD disposition, DWORD flags,
                  HFILE templateFile);
BOOL CloseHandle(HFILE file);

// Read and write at the handle's position, which moves by the bytes done.
// A read at the end gives TRUE with fewer (or no) bytes.
BOOL ReadFile(HFILE file, LPVOID buffer, DWORD count, DWORD* done, void* overlapped);
BOOL WriteFile(HFILE file, LPCVOID data, DWORD count, DWORD* done, void* overlapped);

// Moves the position (FILE_BEGIN, FILE_CURRENT, FILE_END); a position
// before the start fails with ERROR_NEGATIVE_SEEK. newPosition may be null.
BOOL SetFilePointerEx(HFILE file, LONGLONG distance, LONGLONG* newPosition, DWORD method);
BOOL GetFileSizeEx(HFILE file, LONGLONG* size);
// Makes the current position the end of the file.
BOOL SetEndOfFile(HFILE file);
// Writes the file's data through to the disk.
BOOL FlushFileBuffers(HFILE file);

BOOL LockFile(HFILE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh);
// Unlocks exactly a range this handle locked; otherwise ERROR_NOT_LOCKED.
BOOL UnlockFile(HFILE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh);

BOOL GetFileTime(HFILE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);

// Deletes a file; a file that a handle holds open fails with
// ERROR_SHARING_VIOLATION, a folder with ERROR_ACCESS_DENIED.
BOOL DeleteFileA(LPCSTR name);
// Renames or moves a file, also to another file system; never replaces an
// existing file (ERROR_ALREADY_EXISTS). Changing only the case of the name
// is allowed. A file that a handle holds open fails with
// ERROR_SHARING_VIOLATION.
BOOL MoveFileA(LPCSTR from, LPCSTR to);
// With MOVEFILE_REPLACE_EXISTING, puts the file in the place of an
// existing one in one step (holders of the old file keep its contents;
// across file systems it fails with ERROR_NOT_SAME_DEVICE); without flags,
// MoveFileA.
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags);
// Gives the existing file a second name in the same file system; never
// replaces an existing file (ERROR_ALREADY_EXISTS).
BOOL CreateHardLinkA(LPCSTR newName, LPCSTR existing, void* security);

BOOL CreateDirectoryA(LPCSTR name, void* security);
BOOL RemoveDirectoryA(LPCSTR name);
DWORD GetFileAttributesA(LPCSTR name);

// Directory search over the last component of name, which may hold the
// wildcards * and ?; letters match ignoring case ("*.*" matches every
// name). "." and ".." are never listed. Entries come in name order.
HFINDFILE FindFirstFileA(LPCSTR name, WIN32_FIND_DATAA* data);
BOOL FindNextFileA(HFINDFILE search, WIN32_FIND_DATAA* data);
BOOL FindClose(HFINDFILE search);

// Free and total bytes of the file system that holds the folder (any of
// the outputs may be null). The folder may be any existing path on it.
BOOL GetDiskFreeSpaceExA(LPCSTR folder, ULONGLONG* freeToCaller, ULONGLONG* total, ULONGLONG* totalFree);
// The volume that holds the root: its serial number is the file system's
// id (low 32 bits), the longest name it takes its maximum component
// length; it has no label, flags or file system name here (empty texts,
// 0). Any output may be null. FALSE when the root does not exist.
BOOL GetVolumeInformationA(LPCSTR root, LPSTR volumeName, DWORD volumeNameSize, DWORD* serialNumber,
                           DWORD* maxComponentLength, DWORD* fileSystemFlags, LPSTR fileSystemName,
                           DWORD fileSystemNameSize);
// DRIVE_CDROM for a file system mounted read-only (a read-only medium),
// DRIVE_REMOTE for a network file system, DRIVE_FIXED otherwise, and
// DRIVE_NO_ROOT_DIR when the root does not exist.
UINT GetDriveTypeA(LPCSTR root);

// Local time of a file time, and its calendar form.
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
BOOL FileTimeToSystemTime(const FILETIME* time, SYSTEMTIME* out);
}

namespace qoplat {

// Positioned reads and writes that leave the handle's position alone.
BOOL readFileAt(HFILE file, int64_t offset, void* buffer, DWORD count, DWORD* done);
// The same read served from mappings of the file where it can be (see
// read_maps.h): for files read often in small pieces. Bytes past the end,
// and reads of many pages at once, are read as readFileAt reads them.
BOOL readMappedAt(HFILE file, int64_t offset, void* buffer, DWORD count, DWORD* done);
BOOL writeFileAt(HFILE file, int64_t offset, const void* data, DWORD count, DWORD* done);

// Whether another handle, of this process or another, has the file open:
// 1 yes, 0 no, -1 when it cannot be told (a bad handle, or a file system
// that keeps no share locks).
int fileOpenedElsewhere(HFILE file);
// Whether another handle (of this process or another) holds a LockFile
// range over any byte of [offset, offset + length). One system call,
// nothing taken.
bool lockHeldElsewhere(HFILE file, int64_t offset, int64_t length);
// Whether this handle itself holds a LockFile range over any byte of
// [offset, offset + length). Such a lock belongs to the handle's own open
// of the file (no other handle, of this process or another, holds it),
// so the handle's record of its ranges answers: no system call, nothing
// taken.
bool lockHeldHere(HFILE file, int64_t offset, int64_t length);
// Gives back two ranges this handle locked, as UnlockFile does each, with
// one system call where the handle holds no other range between them (a
// record's lock byte and the lock of the counters kept beside it, given
// back in one moment). False when either was not locked (ERROR_NOT_LOCKED);
// the other is given back all the same.
bool unlockTwoRanges(HFILE file, int64_t firstAt, int64_t firstLength, int64_t secondAt, int64_t secondLength);

// Opens an existing file outside the share modes: the handle holds no share
// byte, so it refuses no other open, delete or rename, and none refuses it.
// For files whose users keep each other apart with LockFile ranges and who
// notice themselves when the file was deleted or replaced (fileState). The
// handle writes only when `writable`; a file nobody may write refuses that
// with ERROR_FILE_READ_ONLY. Null on failure.
HFILE openOutsideShares(LPCSTR name, bool writable);
// A new file without a name in the folder, open for reading and writing:
// it vanishes with its handle (or with the process, however that ends)
// unless nameUnnamedFile gives it a name first. Null with the last error
// set, ERROR_NOT_SUPPORTED where the folder's file system makes no such
// files.
HFILE createUnnamedFile(LPCSTR folder);
// Gives a file made by createUnnamedFile its name, never replacing a file
// (ERROR_ALREADY_EXISTS when the name is taken).
BOOL nameUnnamedFile(HFILE file, LPCSTR name);
// What a long-lived handle checks before each use: whether the file it
// holds has lost its last name (deleted, or replaced by a rename), its size
// now, and whether nobody may write it (FILE_ATTRIBUTE_READONLY).
struct FileState {
  bool unnamed = false;
  int64_t size = 0;
  bool readOnly = false;
};
// False on a bad handle.
bool fileState(HFILE file, FileState& state);
// A read-only mapping of the file's first `length` bytes that shares the
// system's pages of the file: writes by any handle of any process on this
// machine show in it at once. Only bytes below the file's end may be read.
// Null on failure.
const unsigned char* mapShared(HFILE file, int64_t length);
void unmapShared(const unsigned char* at, int64_t length);
// Sends the file's changed bytes to the disk and waits until the disk has
// taken them, without the flush of the disk's own cache that
// FlushFileBuffers ends with: the next FlushFileBuffers of any file on the
// same file system makes them durable along with its own. Only for bytes
// within the file's size as the disk knows it (a size change is not sent).
bool writeOutFile(HFILE file);
// The same for the bytes of [offset, offset + length) only (length 0: to
// the file's end): changed bytes outside the range stay in the system's
// cache until something else sends them.
bool writeOutRange(HFILE file, int64_t offset, int64_t length);
// The calling process's id. A child made by fork shares its parent's open
// file descriptions, and with them their LockFile ranges: holders of
// long-lived handles compare it to tell that they are now in a child.
int currentProcessId();

}  // namespace qoplat
