/*
 * Serves Win32-style file calls on POSIX files. CreateFileA and the other openers turn a name into
 * a host path, open a descriptor and pass it to handleOf, which stores an OpenFile in one
 * process-wide table; later calls find it again by handle. Positions are kept in that record,
 * while transfers name their own offset. Two kinds of lock share a file: LockFile ranges below
 * kReservedLockBase, and share bytes above it that show other opens, DeleteFileA and MoveFileA
 * what is in use. CloseHandle ends the record and its descriptors.
 */
#include "platform/files/file_api.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/file_times.h"
#include "platform/files/host_path.h"
#include "platform/files/posix_io.h"
#include "platform/files/read_maps.h"
#include "platform/files/scratch_folder.h"
#include "platform/files/write_faults.h"
#include "platform/files/write_out.h"
#include "platform/system/locked_handle_table.h"
#include "platform/system/last_error.h"

namespace {

using qoplat::kReservedLockBase;

// The reserved bytes that tell what each open does and refuses.
enum ShareByte : int64_t {
  // kReads and kWrites must stay neighbours: heldOpen and fileOpenedElsewhere ask about both with
  // one two-byte range starting at kReads.
  kReads = 1,
  kWrites = 2,
  kRefusesReading = 3,
  kRefusesWriting = 4,
};

struct OpenFile {
  int fd = -1;
  int lockFd = -1;  // a read-write descriptor for LockFile on a read-only handle
  // The host path given at opening; LockFile reopens it and the write-out calls test it. For a
  // file from createUnnamedFile it is the folder until nameUnnamedFile sets it.
  std::string path;
  int64_t position = 0;
  bool canRead = false;
  bool canWrite = false;
  // Ranges as LockFile stored them, cut to end at kReservedLockBase, so an end computed from an
  // entry cannot overflow.
  std::vector<std::pair<int64_t, int64_t>> locked;  // offset, length
  qoplat::ReadMaps readMaps;  // for readMappedAt
};

// The table lives as long as the process: other libraries' statics may close
// their files while the process exits, after a static table here would be gone.
qoplat::LockedHandleTable<OpenFile>& files() {
  static auto* table = new qoplat::LockedHandleTable<OpenFile>;
  return *table;
}

OpenFile* lookup(HFILE file) { return files().get(static_cast<uint32_t>(file)); }

// Reads from this size on go to the file even where a mapping could serve.
constexpr DWORD kMappedReadMost = 64 * 1024;

// Reads or writes at the handle's position and moves it by the bytes done.
template <class Transfer>
BOOL atPosition(HFILE file, DWORD* done, Transfer transfer) {
  // The position moves even when the transfer fails partway: 60 bytes done out of 100 from
  // position 0 leaves it at 60 and reports 60 with FALSE. An unknown handle reports 0.
  OpenFile* f = lookup(file);
  if (done) *done = 0;
  if (!f) return FALSE;
  DWORD moved = 0;
  BOOL ok = transfer(f->position, &moved);
  f->position += moved;
  if (done) *done = moved;
  return ok;
}

bool failFromErrno() {
  qoplat::setLastErrorFromErrno();
  return false;
}

// Asks as a would-be exclusive holder, which conflicts with the shared locks claimShare takes;
// asking for a shared lock would find nothing.
bool byteHeldByOthers(int fd, int64_t byte) {
  return qoplat::rangeHeldByOthers(fd, F_WRLCK, kReservedLockBase + byte, 1);
}

// Takes this open's share bytes, then checks the others' (taking first and
// checking after means two racing opens cannot both pass). False when the
// open conflicts with another.
bool claimShare(int fd, bool reads, bool writes, DWORD share) {
  bool refusesReading = !(share & FILE_SHARE_READ);
  bool refusesWriting = !(share & FILE_SHARE_WRITE);
  // Shared locks let many opens hold the same byte. Example: one open reads with FILE_SHARE_READ
  // and holds bytes 1 and 4; a second that wants to write, sharing both, takes byte 2, finds byte
  // 4 held and is refused.
  const std::pair<bool, int64_t> mine[] = {
      {reads, kReads}, {writes, kWrites}, {refusesReading, kRefusesReading}, {refusesWriting, kRefusesWriting}};
  for (const auto& [held, byte] : mine) {
    if (held && !qoplat::lockRange(fd, F_RDLCK, kReservedLockBase + byte, 1)) {
      // A file system without such locks cannot keep opens apart: the open
      // goes on unshared-in-name only rather than failing every time.
      return errno != EAGAIN && errno != EACCES;
    }
  }
  if (reads && byteHeldByOthers(fd, kRefusesReading)) return false;
  if (writes && byteHeldByOthers(fd, kRefusesWriting)) return false;
  if (refusesReading && byteHeldByOthers(fd, kReads)) return false;
  if (refusesWriting && byteHeldByOthers(fd, kWrites)) return false;
  return true;
}

// True when some handle holds the file at path open (for delete and move).
bool heldOpen(const std::string& path) {
  // O_NONBLOCK keeps a pipe at this path from blocking the open. The new descriptor takes no share
  // bytes itself. A file that cannot be opened counts as not held, which leaves the caller's
  // unlink or rename to report the trouble.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  bool held = qoplat::rangeHeldByOthers(fd, F_WRLCK, kReservedLockBase + kReads, 2);
  close(fd);
  return held;
}

bool isFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder is no file to open; a file that nobody may write
// (FILE_ATTRIBUTE_READONLY) refuses every open for writing, whoever asks,
// as the read-only attribute does. True, with the error, when the path is
// either: one look at the disk answers both, or what finding the name saw.
bool refusesOpening(const std::string& path, const qoplat::HostPathLook& look, bool writes) {
  if (look.missing) return false;
  struct stat st;
  // A link needs stat, since the earlier look describes the link and not the file it leads to.
  if (look.seen && !S_ISLNK(look.state.st_mode)) {
    st = look.state;
  } else if (stat(path.c_str(), &st) != 0) {
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return true;
  }
  // Mode 0444 has no write bit and is refused; 0644 passes, and open then judges this user's
  // rights.
  if (writes && S_ISREG(st.st_mode) && !(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH))) {
    SetLastError(ERROR_FILE_READ_ONLY);
    return true;
  }
  return false;
}

// High 1 and low 0 give 4294967296. A high word with its top bit set gives a negative number,
// which LockFile and UnlockFile test for.
int64_t combine(DWORD low, DWORD high) {
  return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}

bool overlaps(int64_t a, int64_t alen, int64_t b, int64_t blen) { return a < b + blen && b < a + alen; }

// Whether the open holds a LockFile range over any byte of the range.
bool holdsLockOver(const OpenFile& f, int64_t offset, int64_t length) {
  // Needed because locks with the same owner never conflict with each other, so the system would
  // grant a second lock over the first.
  for (const auto& [at, len] : f.locked)
    if (overlaps(at, len, offset, length)) return true;
  return false;
}

// Copies a file's bytes into a new file (for a move across file systems).
bool copyIntoNew(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return failFromErrno();
  struct stat st;
  fstat(in, &st);
  int out = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 07777);
  if (out < 0) {
    int err = errno;
    close(in);
    errno = err;
    if (err == EEXIST) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return false;
    }
    return failFromErrno();
  }
  char buffer[65536];
  int64_t at = 0;
  bool ok = true;
  for (;;) {
    ssize_t n = read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    if (!qoplat::writeAllAt(out, buffer, static_cast<size_t>(n), at)) {
      ok = false;
      break;
    }
    at += n;
  }
  // errno is kept because close and unlink may change it before it is reported; a half-written
  // target is removed.
  int err = errno;
  close(in);
  if (close(out) != 0) ok = false;
  if (!ok) {
    unlink(to.c_str());
    errno = err;
    return failFromErrno();
  }
  return true;
}

// A handle for an open descriptor; the descriptor is closed when no handle
// can be had.
HFILE handleOf(int fd, const std::string& path, bool reads, bool writes) {
  // Owns fd from here on: it is closed below on failure, and otherwise by CloseHandle. An id of 0
  // means the table could not take another entry.
  OpenFile* f = new OpenFile;
  f->fd = fd;
  f->path = path;
  f->canRead = reads;
  f->canWrite = writes;
  uint32_t id = files().add(f);
  if (!id) {
    close(fd);
    delete f;
    SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    return nullptr;
  }
  SetLastError(ERROR_SUCCESS);
  return HFILE(id);
}

}  // namespace

extern "C" {

HFILE CreateFileA(LPCSTR name, DWORD access, DWORD share, void*, DWORD disposition, DWORD, HFILE) {
  std::string path;
  qoplat::HostPathLook look;
  if (!qoplat::hostPathOf(name, path, &look)) return nullptr;
  bool reads = access & GENERIC_READ;
  bool writes = access & GENERIC_WRITE;
  // Writers open read-write even without GENERIC_READ, because the shared locks of claimShare need
  // a descriptor open for reading. canRead still makes ReadFile refuse.
  int flags = O_CLOEXEC | (writes ? O_RDWR : O_RDONLY);
  switch (disposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS:
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case OPEN_EXISTING:
    case TRUNCATE_EXISTING: break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
  if (refusesOpening(path, look, writes)) return nullptr;
  int fd = open(path.c_str(), flags, 0666);
  if (fd < 0) {
    qoplat::setLastErrorFromErrno();
    return nullptr;
  }
  if (!claimShare(fd, reads, writes, share)) {
    close(fd);
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  // Truncation waits until the share check has passed. O_TRUNC at opening would empty a file that
  // another handle still refuses to share.
  if (disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING) {
    if (ftruncate(fd, 0) != 0) {
      qoplat::setLastErrorFromErrno();
      close(fd);
      return nullptr;
    }
    qoplat::noteFileShortening();
  }
  return handleOf(fd, path, reads, writes);
}

BOOL CloseHandle(HFILE file) {
  // Taken out of the table first so that no later lookup finds a record about to be deleted.
  // Closing the descriptors also drops the locks held through them.
  OpenFile* f = files().remove(static_cast<uint32_t>(file));
  if (!f) return FALSE;
  bool ok = close(f->fd) == 0;
  if (!ok) qoplat::setLastErrorFromErrno();
  if (f->lockFd >= 0) close(f->lockFd);
  delete f;
  return ok;
}

BOOL ReadFile(HFILE file, LPVOID buffer, DWORD count, DWORD* done, void*) {
  return atPosition(file, done, [&](int64_t at, DWORD* moved) { return qoplat::readFileAt(file, at, buffer, count, moved); });
}

BOOL WriteFile(HFILE file, LPCVOID data, DWORD count, DWORD* done, void*) {
  return atPosition(file, done, [&](int64_t at, DWORD* moved) { return qoplat::writeFileAt(file, at, data, count, moved); });
}

BOOL SetFilePointerEx(HFILE file, LONGLONG distance, LONGLONG* newPosition, DWORD method) {
  OpenFile* f = lookup(file);
  if (!f) return FALSE;
  int64_t base = 0;
  if (method == FILE_CURRENT) {
    base = f->position;
  } else if (method == FILE_END) {
    qoplat::UntimedState st;
    if (!qoplat::untimedState(f->fd, st)) return failFromErrno();
    base = st.size;
  } else if (method != FILE_BEGIN) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // From position 100, a distance of -30 gives 70, and -130 fails with the position unchanged. A
  // target past the end is accepted; the file does not grow until a write or SetEndOfFile.
  int64_t target = base + distance;
  if (target < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return FALSE;
  }
  f->position = target;
  if (newPosition) *newPosition = target;
  return TRUE;
}

BOOL GetFileSizeEx(HFILE file, LONGLONG* size) {
  OpenFile* f = lookup(file);
  if (!f) return FALSE;
  qoplat::UntimedState st;
  if (!qoplat::untimedState(f->fd, st)) return failFromErrno();
  if (size) *size = st.size;
  return TRUE;
}

BOOL SetEndOfFile(HFILE file) {
  OpenFile* f = lookup(file);
  if (!f) return FALSE;
  if (!f->canWrite) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (ftruncate(f->fd, static_cast<off_t>(f->position)) != 0) return failFromErrno();
  qoplat::noteFileShortening();
  return TRUE;
}

BOOL FlushFileBuffers(HFILE file) {
  OpenFile* f = lookup(file);
  if (!f) return FALSE;
  return qoplat::flushDescriptor(f->fd, f->path) ? TRUE : FALSE;
}

BOOL LockFile(HFILE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh) {
  OpenFile* f = lookup(file);
  if (!f) return FALSE;
  int64_t offset = combine(offsetLow, offsetHigh);
  int64_t length = combine(lengthLow, lengthHigh);
  // Ranges stop at kReservedLockBase so that no LockFile call can reach the share bytes.
  if (offset < 0 || offset >= kReservedLockBase) {
    SetLastError(ERROR_LOCK_VIOLATION);
    return FALSE;
  }
  // A length of all one bits becomes -1 and is cut to the space left, so locking everything from
  // an offset works.
  if (length < 0 || length > kReservedLockBase - offset) length = kReservedLockBase - offset;
  // fcntl reads a length of 0 as everything to the end, so an empty range must not reach
  // lockRange.
  if (length == 0) return TRUE;
  if (holdsLockOver(*f, offset, length)) {
    SetLastError(ERROR_LOCK_VIOLATION);
    return FALSE;
  }
  // The extra descriptor of a read-only handle stays open until CloseHandle, and later queries and
  // unlocks go through it, because the locks belong to it and not to fd.
  int fd = f->fd;
  if (!f->canWrite) {
    // An exclusive lock needs a descriptor open for writing.
    if (f->lockFd < 0) f->lockFd = open(f->path.c_str(), O_RDWR | O_CLOEXEC);
    if (f->lockFd < 0) return failFromErrno();
    fd = f->lockFd;
  }
  if (!qoplat::lockRange(fd, F_WRLCK, offset, length)) {
    if (errno == EAGAIN || errno == EACCES) {
      SetLastError(ERROR_LOCK_VIOLATION);
      return FALSE;
    }
    return failFromErrno();
  }
  f->locked.emplace_back(offset, length);
  return TRUE;
}

BOOL UnlockFile(HFILE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh) {
  OpenFile* f = lookup(file);
  if (!f) return FALSE;
  int64_t offset = combine(offsetLow, offsetHigh);
  int64_t length = combine(lengthLow, lengthHigh);
  // The same cut as in LockFile, so that the same arguments give the stored pair.
  if (length < 0 || (offset >= 0 && offset < kReservedLockBase && length > kReservedLockBase - offset)) {
    length = kReservedLockBase - offset;
  }
  for (auto it = f->locked.begin(); it != f->locked.end(); ++it) {
    // Only an exact match is released; part of a range, or two ranges joined, gives
    // ERROR_NOT_LOCKED.
    if (it->first == offset && it->second == length) {
      qoplat::lockRange(f->lockFd >= 0 ? f->lockFd : f->fd, F_UNLCK, offset, length);
      f->locked.erase(it);
      qoplat::rangeUnlocked(offset, length);
      return TRUE;
    }
  }
  SetLastError(ERROR_NOT_LOCKED);
  return FALSE;
}

BOOL GetFileTime(HFILE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite) {
  OpenFile* f = lookup(file);
  if (!f) return FALSE;
  qoplat::FileTimes times;
  if (!qoplat::fileTimesOfDescriptor(f->fd, times)) return failFromErrno();
  if (creation) *creation = times.creation;
  if (lastAccess) *lastAccess = times.lastAccess;
  if (lastWrite) *lastWrite = times.lastWrite;
  return TRUE;
}

BOOL DeleteFileA(LPCSTR name) {
  if (!qoplat::nameChangeMayProceed()) return FALSE;
  std::string path;
  if (!qoplat::hostPathOf(name, path)) return FALSE;
  if (isFolder(path)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // Unlinking an open file would succeed on this system, so the refusal Win32 callers expect has
  // to be made by hand.
  if (heldOpen(path)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  if (unlink(path.c_str()) != 0) return failFromErrno();
  return TRUE;
}

BOOL MoveFileA(LPCSTR from, LPCSTR to) {
  if (!qoplat::nameChangeMayProceed()) return FALSE;
  std::string source;
  std::string target;
  if (!qoplat::hostPathOf(from, source) || !qoplat::hostPathOf(to, target)) return FALSE;
  struct stat src;
  if (lstat(source.c_str(), &src) != 0) return failFromErrno();
  struct stat dst;
  if (lstat(target.c_str(), &dst) == 0) {
    if (dst.st_dev != src.st_dev || dst.st_ino != src.st_ino) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    // The same file under another case: rename to the name as given.
    std::string literal;
    qoplat::hostPathLiteral(to, literal);
    size_t cut = target.rfind('/');
    size_t cutLiteral = literal.rfind('/');
    // The folder part stays as found on disk and only the last name is taken as typed: a target
    // found as /d/readme.txt and asked for as README.txt becomes /d/README.txt.
    target = (cut == std::string::npos ? std::string() : target.substr(0, cut + 1)) +
             literal.substr(cutLiteral == std::string::npos ? 0 : cutLiteral + 1);
    if (target == source) return TRUE;
  }
  if (!S_ISDIR(src.st_mode) && heldOpen(source)) {
    SetLastError(ERROR_SHARING_VIOLATION);
    return FALSE;
  }
  // RENAME_NOREPLACE closes the gap since the lstat above: a target made in between gives EEXIST
  // instead of being lost.
  if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return TRUE;
  if (errno == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  // Only EXDEV, a move to another file system, goes on to copying, and only for something other
  // than a folder.
  if (errno != EXDEV || S_ISDIR(src.st_mode)) return failFromErrno();
  if (!copyIntoNew(source, target)) return FALSE;
  // If the source cannot be removed, the copy is, so that the file does not end up in both places.
  // The error is recorded before the second unlink can change errno.
  if (unlink(source.c_str()) != 0) {
    qoplat::setLastErrorFromErrno();
    unlink(target.c_str());
    return FALSE;
  }
  return TRUE;
}

BOOL MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags) {
  if (!(flags & MOVEFILE_REPLACE_EXISTING)) return MoveFileA(from, to);
  if (!qoplat::nameChangeMayProceed()) return FALSE;
  std::string source;
  std::string target;
  if (!qoplat::hostPathOf(from, source) || !qoplat::hostPathOf(to, target)) return FALSE;
  if (isFolder(target)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  // rename swaps the new file in as one step, so the target name leads to either the old file or
  // the new one throughout.
  if (rename(source.c_str(), target.c_str()) != 0) return failFromErrno();
  return TRUE;
}

BOOL CreateHardLinkA(LPCSTR newName, LPCSTR existing, void*) {
  if (!qoplat::nameChangeMayProceed()) return FALSE;
  if (qoplat::secondNamesRefused()) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  std::string source;
  std::string target;
  if (!qoplat::hostPathOf(existing, source) || !qoplat::hostPathOf(newName, target)) return FALSE;
  if (link(source.c_str(), target.c_str()) == 0) return TRUE;
  if (errno == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  return failFromErrno();
}

BOOL CreateDirectoryA(LPCSTR name, void*) {
  std::string path;
  if (!qoplat::hostPathOf(name, path)) return FALSE;
  if (mkdir(path.c_str(), 0777) != 0) {
    if (errno == EEXIST) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    return failFromErrno();
  }
  return TRUE;
}

BOOL RemoveDirectoryA(LPCSTR name) {
  std::string path;
  if (!qoplat::hostPathOf(name, path)) return FALSE;
  if (rmdir(path.c_str()) != 0) return failFromErrno();
  return TRUE;
}

DWORD GetFileAttributesA(LPCSTR name) {
  std::string path;
  qoplat::HostPathLook look;
  if (!qoplat::hostPathOf(name, path, &look)) return INVALID_FILE_ATTRIBUTES;
  // What finding the name saw answers without another look at the disk.
  if (look.missing) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  if (look.seen && !S_ISLNK(look.state.st_mode)) return qoplat::attributesOfMode(look.state.st_mode, path);
  DWORD attributes = qoplat::attributesOfPath(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) qoplat::setLastErrorFromErrno();
  return attributes;
}
}

namespace qoplat {

BOOL readFileAt(HFILE file, int64_t offset, void* buffer, DWORD count, DWORD* done) {
  if (done) *done = 0;
  OpenFile* f = lookup(file);
  if (!f) return FALSE;
  if (!f->canRead) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  char* bytes = static_cast<char*>(buffer);
  DWORD got = 0;
  while (got < count) {
    // pread may return less than asked, so the loop goes on until count or the end. In a 100-byte
    // file, 50 bytes from 80 give 20 and TRUE: reaching the end is no failure.
    ssize_t n = pread(f->fd, bytes + got, count - got, static_cast<off_t>(offset + got));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (done) *done = got;
      return failFromErrno();
    }
    if (n == 0) break;
    got += static_cast<DWORD>(n);
  }
  if (done) *done = got;
  return TRUE;
}

BOOL readMappedAt(HFILE file, int64_t offset, void* buffer, DWORD count, DWORD* done) {
  OpenFile* f = lookup(file);
  // A read of many pages (a table read through in blocks) is copied by the
  // kernel in one call: from a mapping, each run of pages not yet mapped
  // costs a page fault, and a fresh handle's mapping has none mapped.
  if (f && f->canRead && count < kMappedReadMost && f->readMaps.copy(f->fd, offset, buffer, count)) {
    if (done) *done = count;
    return TRUE;
  }
  // Also the way for a handle that is unknown or may not read, so that its errors are the ones
  // reported.
  return readFileAt(file, offset, buffer, count, done);
}

BOOL writeFileAt(HFILE file, int64_t offset, const void* data, DWORD count, DWORD* done) {
  if (done) *done = 0;
  OpenFile* f = lookup(file);
  if (!f) return FALSE;
  if (!f->canWrite) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (!qoplat::writeMayProceed(f->fd, offset, count)) return FALSE;
  const char* bytes = static_cast<const char*>(data);
  DWORD put = 0;
  while (put < count) {
    ssize_t n = pwrite(f->fd, bytes + put, count - put, static_cast<off_t>(offset + put));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (done) *done = put;
      return failFromErrno();
    }
    // No error and no progress is taken as a full disk, since trying again could loop forever.
    if (n == 0) {
      if (done) *done = put;
      SetLastError(ERROR_DISK_FULL);
      return FALSE;
    }
    put += static_cast<DWORD>(n);
  }
  if (done) *done = put;
  return TRUE;
}

int fileOpenedElsewhere(HFILE file) {
  OpenFile* f = lookup(file);
  if (!f) return -1;
  // Every open holds its "reads" or "writes" share byte; a lock query from
  // this open description sees only the others'.
  struct flock lock {};
  // An exclusive query conflicts with any share byte. The zeroed struct matters too: F_OFD_GETLK
  // demands an l_pid of 0.
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(kReservedLockBase + kReads);
  lock.l_len = 2;
  if (fcntl(f->fd, F_OFD_GETLK, &lock) != 0) return -1;
  return lock.l_type != F_UNLCK ? 1 : 0;
}

bool lockHeldElsewhere(HFILE file, int64_t offset, int64_t length) {
  OpenFile* f = lookup(file);
  if (!f || offset < 0 || length <= 0) return false;
  // Asked from the descriptor that holds this handle's locks; from the other one its own locks
  // would look like someone else's.
  return qoplat::rangeHeldByOthers(f->lockFd >= 0 ? f->lockFd : f->fd, F_WRLCK, offset, length);
}

bool lockHeldHere(HFILE file, int64_t offset, int64_t length) {
  OpenFile* f = lookup(file);
  return f && offset >= 0 && length > 0 && holdsLockOver(*f, offset, length);
}

bool unlockTwoRanges(HFILE file, int64_t firstAt, int64_t firstLength, int64_t secondAt, int64_t secondLength) {
  // Both unlocks run even if the first fails. Each offset and length is split into 32-bit halves
  // as UnlockFile takes them.
  auto giveBackEach = [&] {
    bool first = UnlockFile(file, static_cast<DWORD>(firstAt), static_cast<DWORD>(firstAt >> 32),
                            static_cast<DWORD>(firstLength), static_cast<DWORD>(firstLength >> 32));
    bool second = UnlockFile(file, static_cast<DWORD>(secondAt), static_cast<DWORD>(secondAt >> 32),
                             static_cast<DWORD>(secondLength), static_cast<DWORD>(secondLength >> 32));
    return first && second;
  };
  OpenFile* f = lookup(file);
  if (!f) return giveBackEach();
  const auto first = std::find(f->locked.begin(), f->locked.end(), std::make_pair(firstAt, firstLength));
  const auto second = std::find(f->locked.begin(), f->locked.end(), std::make_pair(secondAt, secondLength));
  // Both must be held, and be different entries, for the single call below; otherwise UnlockFile
  // decides each and sets the error.
  if (first == f->locked.end() || second == f->locked.end() || first == second) return giveBackEach();
  // The span from the first byte of either to the last: giving it back
  // frees only what this handle holds in it, which must be these two.
  const int64_t from = std::min(firstAt, secondAt);
  // Ranges 100 for 1 and 102 for 10 give a span from 100 to 112. A third range held at 101 would
  // be freed with them, so that case goes back to two calls.
  const int64_t to = std::max(firstAt + firstLength, secondAt + secondLength);
  for (auto it = f->locked.begin(); it != f->locked.end(); ++it)
    if (it != first && it != second && overlaps(it->first, it->second, from, to - from)) return giveBackEach();
  qoplat::lockRange(f->lockFd >= 0 ? f->lockFd : f->fd, F_UNLCK, from, to - from);
  std::erase_if(f->locked, [&](const std::pair<int64_t, int64_t>& r) {
    return r == std::make_pair(firstAt, firstLength) || r == std::make_pair(secondAt, secondLength);
  });
  qoplat::rangeUnlocked(firstAt, firstLength);
  qoplat::rangeUnlocked(secondAt, secondLength);
  return true;
}

HFILE createUnnamedFile(LPCSTR folder) {
  std::string path;
  if (!qoplat::hostPathOf(folder, path)) return nullptr;
  // Naming the file goes through the process's descriptor entries.
  if (access("/proc/self/fd", X_OK) != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  // O_TMPFILE gives a file with no name, which vanishes at the last close unless nameUnnamedFile
  // links it. The folder must be on the file system of the final name, as a link cannot cross to
  // another.
  int fd = open(path.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR) {
      SetLastError(ERROR_NOT_SUPPORTED);
      return nullptr;
    }
    qoplat::setLastErrorFromErrno();
    return nullptr;
  }
  // claimShare is not called, so the share checks of other opens do not see this handle, even once
  // the file has a name.
  return handleOf(fd, path, true, true);
}

BOOL nameUnnamedFile(HFILE file, LPCSTR name) {
  OpenFile* f = lookup(file);
  if (!f) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  std::string path;
  if (!qoplat::hostPathOf(name, path)) return FALSE;
  // The descriptor's own entry names the file without needing the right to
  // link by descriptor.
  std::string self = "/proc/self/fd/" + std::to_string(f->fd);
  // AT_SYMLINK_FOLLOW makes linkat go through the entry to the open file; without it the entry
  // itself would be the source. An existing name is not replaced.
  if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) != 0) {
    if (errno == EEXIST) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    return failFromErrno();
  }
  f->path = path;
  return TRUE;
}

HFILE openOutsideShares(LPCSTR name, bool writable) {
  std::string path;
  qoplat::HostPathLook look;
  if (!qoplat::hostPathOf(name, path, &look)) return nullptr;
  if (refusesOpening(path, look, writable)) return nullptr;
  int fd = open(path.c_str(), O_CLOEXEC | (writable ? O_RDWR : O_RDONLY));
  if (fd < 0) {
    qoplat::setLastErrorFromErrno();
    return nullptr;
  }
  // Without claimShare this open never conflicts with others, and heldOpen and fileOpenedElsewhere
  // do not count it.
  return handleOf(fd, path, true, writable);
}

bool fileState(HFILE file, FileState& state) {
  OpenFile* f = lookup(file);
  if (!f) return false;
  qoplat::UntimedState st;
  if (!qoplat::untimedState(f->fd, st)) return failFromErrno();
  state.unnamed = st.links == 0;
  state.size = st.size;
  state.readOnly = S_ISREG(st.mode) && !(st.mode & (S_IWUSR | S_IWGRP | S_IWOTH));
  return true;
}

const unsigned char* mapShared(HFILE file, int64_t length) {
  OpenFile* f = lookup(file);
  if (!f || length <= 0) return nullptr;
  // length must stay within the file: touching a page wholly past its end raises SIGBUS. The
  // mapping remains after CloseHandle and needs unmapShared with the same length.
  void* at = mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_SHARED, f->fd, 0);
  if (at == MAP_FAILED) {
    qoplat::setLastErrorFromErrno();
    return nullptr;
  }
  return static_cast<const unsigned char*>(at);
}

void unmapShared(const unsigned char* at, int64_t length) {
  if (at) munmap(const_cast<unsigned char*>(at), static_cast<size_t>(length));
}

// A length of 0 means through to the end of the file for sync_file_range.
bool writeOutFile(HFILE file) { return writeOutRange(file, 0, 0); }

bool writeOutRange(HFILE file, int64_t offset, int64_t length) {
  OpenFile* f = lookup(file);
  if (!f) return false;
  // Waits for bytes already on their way too (a page changed again while
  // it was being written is sent once more).
  constexpr unsigned int kWriteAndWait =
      SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
  // sync_file_range sends data pages only; it does not write the file's metadata or flush the
  // drive's cache. Scratch files skip it, yet the disk point below is reported for them too.
  if (!qoplat::isScratchPath(f->path) && sync_file_range(f->fd, offset, length, kWriteAndWait) != 0)
    return failFromErrno();
  diskPointReached(f->fd, DiskPoint::WrittenOut, offset, length);
  return true;
}

bool startWriteOut(HFILE file) {
  OpenFile* f = lookup(file);
  if (!f) return false;
  // Starts the writing and returns without waiting for it to end, so no disk point is reported
  // here.
  return qoplat::isScratchPath(f->path) || sync_file_range(f->fd, 0, 0, SYNC_FILE_RANGE_WRITE) == 0 ||
         failFromErrno();
}

bool startWriteOut(HFILE file, int64_t offset, int64_t length) {
  OpenFile* f = lookup(file);
  // A length of 0 is refused because it would stand for the rest of the file.
  if (!f || length <= 0) return false;
  return qoplat::isScratchPath(f->path) || sync_file_range(f->fd, offset, length, SYNC_FILE_RANGE_WRITE) == 0 ||
         failFromErrno();
}

int currentProcessId() {
  // Asked before every use of a long-lived handle: kept, and learnt anew
  // in a child as it is made.
  static int id = [] {
    // The child handler replaces the number as fork returns in the child, so the parent's is not
    // used there. It is registered once, as the initialiser of a function static runs once.
    pthread_atfork(nullptr, nullptr, [] { id = static_cast<int>(getpid()); });
    return static_cast<int>(getpid());
  }();
  return id;
}

}  // namespace qoplat
