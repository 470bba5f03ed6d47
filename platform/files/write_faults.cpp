// Exercised by tests/platform/file_api_test.cpp.
#include "platform/files/write_faults.h"

#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdint>

#include "platform/system/last_error.h"

namespace qoplat {

namespace {

// These three hold the state of the write fault that writeMayProceed consults. An armedAt of 0
// means disarmed; writes are counted even then.
std::atomic<int> armedAt{0};
std::atomic<int> counted{0};
std::atomic<WriteFault> armedKind{WriteFault::DiskFull};

// A file whose size cannot be read counts as growing. With a size of 100, writing 10 bytes at
// offset 90 ends exactly at 100 and does not extend it; 11 bytes would.
bool extendsFile(int fd, int64_t offset, unsigned count) {
  struct stat st;
  return fstat(fd, &st) != 0 || offset + static_cast<int64_t>(count) > st.st_size;
}

// A fault that fails the nth of its operations once, counted from its
// arming; disarming (n = 0) keeps the count.
struct cOnceFault {
  std::atomic<int> armedAt{0};
  std::atomic<int> counted{0};

  void arm(int nth) {
    if (nth > 0) counted = 0;
    armedAt = nth > 0 ? nth : 0;
  }
  bool mayProceed() {
    // Counted before the test, so calls made while disarmed count too. Only an exact match
    // refuses: after arm(3), calls 1 and 2 pass, 3 fails and 4 passes again.
    int n = ++counted;
    return armedAt == 0 || n != armedAt;
  }
};

cOnceFault nameFault, nameKill, flushFault, folderSyncFault;
std::atomic<bool> noSecondNames{false};

std::atomic<DiskPointObserver> diskObserver{nullptr};
std::atomic<WriteObserver> writeObserver{nullptr};
std::atomic<UnlockObserver> unlockObserver{nullptr};

}  // namespace

void armWriteFault(int nth, WriteFault kind) {
  armedKind = kind;
  counted = 0;
  // Set last, so that a write on another thread that sees the new threshold also finds the new
  // kind and a restarted count.
  armedAt = nth > 0 ? nth : 0;
}

int writesSinceArmed() { return counted; }

void observeWrites(WriteObserver observer) { writeObserver = observer; }

void observeUnlocks(UnlockObserver observer) { unlockObserver = observer; }

void rangeUnlocked(int64_t offset, int64_t length) {
  if (UnlockObserver observer = unlockObserver) observer(offset, length);
}

bool writeMayProceed(int fd, int64_t offset, unsigned count) {
  // The pointer is loaded once, since another thread may set it to null between the test and the
  // call.
  if (WriteObserver observer = writeObserver) observer(fd);
  int nth = armedAt;
  int n = ++counted;
  // Not a single failure as in cOnceFault: every write from the nth on gets past this line, and
  // under DiskFull those that do not grow their file still succeed.
  if (nth == 0 || n < nth) return true;
  if (armedKind == WriteFault::Kill) raise(SIGKILL);
  if (!extendsFile(fd, offset, count)) return true;
  SetLastError(ERROR_DISK_FULL);
  return false;
}

void armNameChangeFault(int nth) { nameFault.arm(nth); }

int nameChangesSinceArmed() { return nameFault.counted; }

void armNameChangeKill(int nth) { nameKill.arm(nth); }

bool nameChangeMayProceed() {
  // The kill is asked first, so its count advances even for a change that nameFault then refuses.
  if (!nameKill.mayProceed()) raise(SIGKILL);
  if (nameFault.mayProceed()) return true;
  SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

void refuseSecondNames(bool refuse) { noSecondNames = refuse; }

bool secondNamesRefused() { return noSecondNames; }

void armFlushFault(int nth) { flushFault.arm(nth); }

int flushesSinceArmed() { return flushFault.counted; }

bool flushMayProceed() {
  if (flushFault.mayProceed()) return true;
  SetLastError(ERROR_DISK_FULL);
  return false;
}

void armFolderSyncFault(int nth) { folderSyncFault.arm(nth); }

bool folderSyncMayProceed() {
  if (folderSyncFault.mayProceed()) return true;
  SetLastError(ERROR_DISK_FULL);
  return false;
}

void observeDiskPoints(DiskPointObserver observer) { diskObserver = observer; }

void diskPointReached(int fd, DiskPoint point, int64_t offset, int64_t length) {
  if (DiskPointObserver observer = diskObserver) observer(fd, point, offset, length);
}

}  // namespace qoplat
