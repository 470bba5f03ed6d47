// Exercised by tests/platform/file_api_test.cpp.
#include "platform/files/file_times.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/clock/system_time.h"

namespace qoplat {
namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDifference = 11644473600LL;

// Joins the halves into one tick count. The high half is widened to 64 bits first, because
// shifting a 32-bit value by 32 is undefined. A time with its top bit set comes out negative.
int64_t ticksOf(const FILETIME& t) {
  return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

FILETIME fromTicks(int64_t ticks) {
  uint64_t u = static_cast<uint64_t>(ticks);
  return FILETIME{static_cast<DWORD>(u & 0xffffffffu), static_cast<DWORD>(u >> 32)};
}


void fill(const struct statx& st, const std::string& name, FileTimes& out) {
  out.lastAccess = fileTimeFromUnix(st.stx_atime.tv_sec, st.stx_atime.tv_nsec);
  out.lastWrite = fileTimeFromUnix(st.stx_mtime.tv_sec, st.stx_mtime.tv_nsec);
  // Asking statx for the birth time does not guarantee one; the returned mask tells whether
  // stx_btime was filled in.
  out.creation = (st.stx_mask & STATX_BTIME) ? fileTimeFromUnix(st.stx_btime.tv_sec, st.stx_btime.tv_nsec)
                                              : out.lastWrite;
  out.size = static_cast<int64_t>(st.stx_size);
  out.attributes = attributesOfMode(st.stx_mode, name);
}

}  // namespace

DWORD attributesOfMode(mode_t mode, const std::string& name) {
  DWORD attributes = 0;
  if (S_ISDIR(mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
  // Read-only means that no write bit is set for owner, group or others: a file of mode 0444 gets
  // the attribute, one of mode 0644 does not.
  if (!(mode & (S_IWUSR | S_IWGRP | S_IWOTH))) attributes |= FILE_ATTRIBUTE_READONLY;
  size_t slash = name.find_last_of('/');
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  // The size test keeps "." from counting as hidden, and ".." is excluded by name. "/a/.cfg" is
  // hidden; a path ending in a slash leaves an empty last part and is not.
  if (last.size() > 1 && last[0] == '.' && last != "..") attributes |= FILE_ATTRIBUTE_HIDDEN;
  if (!S_ISDIR(mode)) attributes |= FILE_ATTRIBUTE_ARCHIVE;
  return attributes;
}

FILETIME fileTimeFromUnix(int64_t seconds, int64_t nanoseconds) {
  // Unix time 0 becomes 116444736000000000 ticks. Nanoseconds below a full tick are dropped, so
  // 199 ns adds 1.
  return fromTicks((seconds + kEpochDifference) * 10000000LL + nanoseconds / 100);
}

bool fileTimesOfDescriptor(int fd, FileTimes& out) {
  struct statx st;
  // With AT_EMPTY_PATH the empty path means the descriptor itself. No name is known here, so the
  // attributes never include FILE_ATTRIBUTE_HIDDEN.
  if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return false;
  fill(st, std::string(), out);
  return true;
}

bool fileTimesOfPath(const std::string& hostPath, FileTimes& out) {
  struct statx st;
  if (statx(AT_FDCWD, hostPath.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return false;
  fill(st, hostPath, out);
  return true;
}

DWORD attributesOfPath(const std::string& hostPath) {
  FileTimes times;
  if (!fileTimesOfPath(hostPath, times)) return INVALID_FILE_ATTRIBUTES;
  return times.attributes;
}

}  // namespace qoplat

extern "C" {

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
  if (!utc || !local) return FALSE;
  int64_t ticks = qoplat::ticksOf(*utc);
  time_t seconds = static_cast<time_t>(ticks / 10000000LL - qoplat::kEpochDifference);
  struct tm parts;
  // localtime_r is called for the UTC offset in force at that moment, which may differ between
  // summer and winter. At nine hours ahead, 324000000000 ticks are added.
  if (!localtime_r(&seconds, &parts)) return FALSE;
  *local = qoplat::fromTicks(ticks + static_cast<int64_t>(parts.tm_gmtoff) * 10000000LL);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* time, SYSTEMTIME* out) {
  if (!time || !out) return FALSE;
  int64_t ticks = qoplat::ticksOf(*time);
  // A negative count would also make the millisecond remainder below negative.
  if (ticks < 0) return FALSE;
  time_t seconds = static_cast<time_t>(ticks / 10000000LL - qoplat::kEpochDifference);
  struct tm parts;
  if (!gmtime_r(&seconds, &parts)) return FALSE;
  *out = qoplat::systemTimeFromParts(parts, static_cast<int>((ticks / 10000) % 1000));
  return TRUE;
}
}
