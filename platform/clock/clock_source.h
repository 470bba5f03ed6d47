// The state behind the clock functions: real time, or a manual clock that
// only moves when a test advances it (or when something sleeps on it).
// Exercised by tests/platform/clock_test.cpp.
#pragma once

#include "platform/wintypes.h"

namespace qoplat {

class ClockSource {
 public:
  ULONGLONG ticks() const;
  int64_t unixMs() const;
  bool isManual() const { return manual_; }

  void setManual(int64_t epochMs, ULONGLONG startTicks);
  void setReal();
  void advance(ULONGLONG ms);
  void sleep(DWORD ms);

 private:
  bool manual_ = false;
  int64_t manualEpochMs_ = 0;
  ULONGLONG manualTicks_ = 0;
  ULONGLONG manualStartTicks_ = 0;
};

ClockSource& clockSource();

}  // namespace qoplat
