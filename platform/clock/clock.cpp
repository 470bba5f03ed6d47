/*
 * Answers the time and sleep calls from one process-wide source, which reads the system clocks or,
 * in manual mode, a counter moved by hand. The exported functions all go through clockSource(), so
 * switching its mode changes ticks, wall time and sleeping together. In manual mode wall time is
 * worked out from the tick counter, which keeps the two in step.
 */
#include "platform/clock/clock.h"

#include <ctime>

#include "platform/clock/clock_source.h"
#include "platform/clock/system_time.h"

namespace qoplat {
namespace {

ULONGLONG realMonotonicMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<ULONGLONG>(ts.tv_sec) * 1000u + static_cast<ULONGLONG>(ts.tv_nsec / 1000000);
}

}  // namespace

ClockSource& clockSource() {
  static ClockSource source;
  return source;
}

ULONGLONG ClockSource::ticks() const {
  // The system's tick, the same in every process, as names made from it
  // (temporary files) are shared by every process of the machine.
  if (manual_) return manualTicks_;
  return realMonotonicMs();
}

int64_t ClockSource::unixMs() const {
  // Epoch 1000000 started at tick 500 and now at tick 750 gives 1000250.
  if (manual_) return manualEpochMs_ + static_cast<int64_t>(manualTicks_ - manualStartTicks_);
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

void ClockSource::setManual(int64_t epochMs, ULONGLONG startTicks) {
  manual_ = true;
  manualEpochMs_ = epochMs;
  manualTicks_ = startTicks;
  manualStartTicks_ = startTicks;
}

void ClockSource::setReal() { manual_ = false; }

void ClockSource::advance(ULONGLONG ms) {
  if (manual_) manualTicks_ += ms;
}

void ClockSource::sleep(DWORD ms) {
  if (manual_) {
    manualTicks_ += ms;
    return;
  }
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // An interrupted nanosleep writes the time left back into ts, so the loop sleeps just the
  // remainder.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

int64_t clockUnixSeconds() {
  int64_t ms = clockSource().unixMs();
  // Rounds down before 1970 too: -1 ms gives second -1, where plain division would give 0.
  return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

}  // namespace qoplat

extern "C" {

DWORD GetTickCount(void) { return static_cast<DWORD>(qoplat::clockSource().ticks()); }

ULONGLONG GetTickCount64(void) { return qoplat::clockSource().ticks(); }

void GetLocalTime(SYSTEMTIME* out) {
  if (!out) return;
  int64_t ms = qoplat::clockSource().unixMs();
  time_t secs = static_cast<time_t>(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
  // The seconds are rounded down, so this stays within 0 to 999: -1 ms is second -1 plus 999.
  int millis = static_cast<int>(ms - static_cast<int64_t>(secs) * 1000);
  tm local{};
  localtime_r(&secs, &local);
  *out = qoplat::systemTimeFromParts(local, millis);
}

void Sleep(DWORD milliseconds) { qoplat::clockSource().sleep(milliseconds); }
}
