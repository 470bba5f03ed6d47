// Work run against a disk that fills up at its 1st write, then at its 2nd,
// and so on until the work goes through, for tests of what each failure
// leaves behind.
#pragma once

#include <functional>

#include "platform/files/write_faults.h"

namespace exchange_test {

// Runs work (true on success) with a full disk from the nth write on, for
// n = 1, 2, ... up to limit; after each failed run checkFailed(n) looks at
// what it left. The n at which the work succeeded, or 0 when it never did.
inline int sweepFullDisk(const std::function<bool()>& work, const std::function<void(int)>& checkFailed,
                         int limit = 400) {
  for (int nth = 1; nth <= limit; ++nth) {
    qoplat::armWriteFault(nth, qoplat::WriteFault::DiskFull);
    bool ok = work();
    qoplat::armWriteFault(0, qoplat::WriteFault::DiskFull);
    if (ok) return nth;
    checkFailed(nth);
  }
  return 0;
}

}  // namespace exchange_test
