// Small POSIX helpers shared by the file, profile and registry layers.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace qoplat {

// File bytes at and above this offset are never data: the share modes of
// open files live there as open-file-description locks.
constexpr int64_t kReservedLockBase = INT64_MAX - 63;

// Waits for an open-file-description lock (F_RDLCK, F_WRLCK or F_UNLCK)
// over all data bytes of the file (below the reserved range).
bool lockWholeFile(int fd, short type);

// Whether the file open as fd still bears the name path: a writer that
// waited for the lock of a file another put a new one in place of must
// lock the new one instead.
bool stillNamed(int fd, const std::string& path);

// One open-file-description lock without waiting; false (errno set) when
// another open file holds a conflicting one.
bool lockRange(int fd, short type, int64_t offset, int64_t length);

// True when another open file holds a lock that conflicts with taking
// `type` over the range.
bool rangeHeldByOthers(int fd, short type, int64_t offset, int64_t length);

// What an open file's size, link count and mode are, without its times.
// Asking for a file's times marks them as looked at, and the file system
// then gives its next write a new fine-grained time: every write dirties
// the inode, and every flush writes the inode too, one more wait on the
// disk. Callers that want no times ask here. False with errno.
struct UntimedState {
  int64_t size = 0;
  uint32_t links = 0;
  uint32_t mode = 0;
};
bool untimedState(int fd, UntimedState& state);

// Reads the whole file from offset 0; false with errno on a read error.
bool readWholeFile(int fd, std::string& content);

// Writes every byte at offset; false with errno when the write fails or
// stops short (ENOSPC for a short write).
bool writeAllAt(int fd, const void* data, size_t count, int64_t offset);

// Replaces the file's content by the given bytes.
bool rewriteWholeFile(int fd, const std::string& content);

// Flushes the bytes written to the file at the host path, open as fd, to
// the disk, as FlushFileBuffers does: a file of the scratch folder is not
// flushed, a file system that cannot flush (EINVAL) keeps nothing back,
// and the tests' flush faults and disk points apply. False with the last
// error.
bool flushDescriptor(int fd, const std::string& hostPath);

}  // namespace qoplat
