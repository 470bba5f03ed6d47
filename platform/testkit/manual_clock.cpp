// Exercised by tests/platform/clock_test.cpp.
#include "platform/testkit/manual_clock.h"

#include <ctime>

#include "platform/clock/clock_source.h"

namespace qoplat::testkit {

ManualClock::ManualClock(const SYSTEMTIME& localStart, ULONGLONG startTicks) {
  tm local{};
  // A tm counts years from 1900 and months from 0, so January 2026 becomes 126 and 0.
  local.tm_year = localStart.wYear - 1900;
  local.tm_mon = localStart.wMonth - 1;
  local.tm_mday = localStart.wDay;
  local.tm_hour = localStart.wHour;
  local.tm_min = localStart.wMinute;
  local.tm_sec = localStart.wSecond;
  // Negative lets mktime work out from the time zone whether daylight saving applies at that
  // moment.
  local.tm_isdst = -1;
  int64_t secs = static_cast<int64_t>(mktime(&local));
  clockSource().setManual(secs * 1000 + localStart.wMilliseconds, startTicks);
}

// The third field is the weekday, which the conversion ignores: this is 1 January 2026, 09:00.
ManualClock::ManualClock() : ManualClock(SYSTEMTIME{2026, 1, 4, 1, 9, 0, 0, 0}) {}

ManualClock::~ManualClock() { clockSource().setReal(); }

void ManualClock::advance(ULONGLONG milliseconds) { clockSource().advance(milliseconds); }

}  // namespace qoplat::testkit
