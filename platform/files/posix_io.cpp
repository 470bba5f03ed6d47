// Exercised by tests/platform/file_api_test.cpp.
#include "platform/files/posix_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/read_maps.h"
#include "platform/files/scratch_folder.h"
#include "platform/files/write_faults.h"
#include "platform/system/last_error.h"

namespace qoplat {
namespace {

struct flock rangeLock(short type, int64_t offset, int64_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = static_cast<off_t>(offset);
  // A length of 0 would mean everything from offset on, however far the file grows, so callers
  // must pass the real length.
  lock.l_len = static_cast<off_t>(length);
  lock.l_pid = 0;  // required for open-file-description locks
  return lock;
}

}  // namespace

bool lockWholeFile(int fd, short type) {
  // Covers bytes 0 to kReservedLockBase - 1, so waiting here never collides with the share-mode
  // locks kept above.
  struct flock lock = rangeLock(type, 0, kReservedLockBase);
  while (fcntl(fd, F_OFD_SETLKW, &lock) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool lockRange(int fd, short type, int64_t offset, int64_t length) {
  struct flock lock = rangeLock(type, offset, length);
  return fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

bool rangeHeldByOthers(int fd, short type, int64_t offset, int64_t length) {
  struct flock lock = rangeLock(type, offset, length);
  // A failed query also answers false, so false does not prove that the range is free.
  if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  // The kernel overwrites lock with a conflicting one, or sets only its type to F_UNLCK when the
  // range could be taken.
  return lock.l_type != F_UNLCK;
}

bool untimedState(int fd, UntimedState& state) {
  struct statx st;
  // The empty path with AT_EMPTY_PATH asks about fd itself.
  if (statx(fd, "", AT_EMPTY_PATH, STATX_SIZE | STATX_NLINK | STATX_MODE, &st) != 0) return false;
  state.size = static_cast<int64_t>(st.stx_size);
  state.links = st.stx_nlink;
  state.mode = st.stx_mode;
  return true;
}

bool readWholeFile(int fd, std::string& content) {
  content.clear();
  char buffer[65536];
  off_t at = 0;
  for (;;) {
    ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // Only a read of 0 bytes is the end; a short read just moves at forward.
    if (n == 0) return true;
    content.append(buffer, static_cast<size_t>(n));
    at += n;
  }
}

bool writeAllAt(int fd, const void* data, size_t count, int64_t offset) {
  const char* bytes = static_cast<const char*>(data);
  while (count > 0) {
    ssize_t n = pwrite(fd, bytes, count, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // No progress and no errno: without this exit the loop would never end.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    // If 4 of 10 bytes were written, the next round writes the other 6 at offset + 4.
    bytes += n;
    count -= static_cast<size_t>(n);
    offset += n;
  }
  return true;
}

bool rewriteWholeFile(int fd, const std::string& content) {
  if (!writeAllAt(fd, content.data(), content.size(), 0)) return false;
  // Cuts off the old tail: 40 new bytes over 100 old ones leave 60 to drop.
  if (ftruncate(fd, static_cast<off_t>(content.size())) != 0) return false;
  // Makes ReadMaps::copy compare the file's size with its mapping before touching pages that may
  // be gone.
  noteFileShortening();
  return true;
}

bool stillNamed(int fd, const std::string& path) {
  // Inode numbers are unique only within one device, so both must match; a path that is gone gives
  // false.
  struct stat held {}, named {};
  return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino &&
         held.st_dev == named.st_dev;
}

bool flushDescriptor(int fd, const std::string& hostPath) {
  if (!flushMayProceed()) return false;
  if (!isScratchPath(hostPath) && fdatasync(fd) != 0 && errno != EINVAL) {
    setLastErrorFromErrno();
    return false;
  }
  // Reached for scratch files and after EINVAL too, though nothing was flushed then.
  diskPointReached(fd, DiskPoint::Flushed, 0, 0);
  return true;
}

}  // namespace qoplat
