// A failure point in the file layer for tests of what a full disk or a
// killed process leaves behind. Counting starts when a fault is armed and
// covers every positioned write of the process (WriteFile included).
#pragma once

#include <cstdint>

namespace qoplat {

enum class WriteFault {
  // From the nth write on, every write that would make its file longer
  // fails as on a full disk (ERROR_DISK_FULL, nothing written); writes
  // inside a file's present size still go through, as they need no room.
  DiskFull,
  // The nth write ends the process at once (SIGKILL) before it writes.
  Kill,
};

// Arms the fault at the nth write from now (n >= 1); n = 0 disarms it.
void armWriteFault(int nth, WriteFault kind);
// Writes counted since the fault was armed (also after it was disarmed,
// until the next arming), so that a test can tell how many points an
// operation has.
int writesSinceArmed();

// Called by the file layer before every write: false when this write is
// to fail (the last error is set).
bool writeMayProceed(int fd, int64_t offset, unsigned count);

}  // namespace qoplat
