#include "platform/files/write_faults.h"

#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdint>

#include "platform/system/last_error.h"

namespace qoplat {

namespace {

std::atomic<int> armedAt{0};
std::atomic<int> counted{0};
std::atomic<WriteFault> armedKind{WriteFault::DiskFull};

bool extendsFile(int fd, int64_t offset, unsigned count) {
  struct stat st;
  return fstat(fd, &st) != 0 || offset + static_cast<int64_t>(count) > st.st_size;
}

std::atomic<int> nameArmedAt{0};
std::atomic<int> nameCounted{0};

std::atomic<int> flushArmedAt{0};
std::atomic<int> flushCounted{0};

std::atomic<DiskPointObserver> diskObserver{nullptr};

}  // namespace

void armWriteFault(int nth, WriteFault kind) {
  armedKind = kind;
  counted = 0;
  armedAt = nth > 0 ? nth : 0;
}

int writesSinceArmed() { return counted; }

bool writeMayProceed(int fd, int64_t offset, unsigned count) {
  int nth = armedAt;
  int n = ++counted;
  if (nth == 0 || n < nth) return true;
  if (armedKind == WriteFault::Kill) raise(SIGKILL);
  if (!extendsFile(fd, offset, count)) return true;
  SetLastError(ERROR_DISK_FULL);
  return false;
}

void armNameChangeFault(int nth) {
  nameCounted = 0;
  nameArmedAt = nth > 0 ? nth : 0;
}

int nameChangesSinceArmed() { return nameCounted; }

bool nameChangeMayProceed() {
  int n = ++nameCounted;
  if (nameArmedAt == 0 || n != nameArmedAt) return true;
  SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

void armFlushFault(int nth) {
  if (nth > 0) flushCounted = 0;
  flushArmedAt = nth > 0 ? nth : 0;
}

int flushesSinceArmed() { return flushCounted; }

bool flushMayProceed() {
  int n = ++flushCounted;
  if (flushArmedAt == 0 || n != flushArmedAt) return true;
  SetLastError(ERROR_DISK_FULL);
  return false;
}

void observeDiskPoints(DiskPointObserver observer) { diskObserver = observer; }

void diskPointReached(int fd, DiskPoint point) {
  if (DiskPointObserver observer = diskObserver) observer(fd, point);
}

}  // namespace qoplat
