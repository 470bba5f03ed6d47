// The one clock of the process: millisecond ticks, local time and sleeping.
// Tests replace it with a manual clock (testkit/manual_clock.h) and move time
// by hand, so timers, retries and waits run without real sleeping.
#pragma once

#include "platform/wintypes.h"

extern "C" {

// Milliseconds since the clock started; wraps after 49.7 days like Windows.
DWORD GetTickCount(void);
ULONGLONG GetTickCount64(void);

// Local date and time, to the millisecond.
void GetLocalTime(SYSTEMTIME* out);

// Waits the given milliseconds; under a manual clock the clock moves instead.
void Sleep(DWORD milliseconds);
}

namespace qoplat {

// Seconds since 1970-01-01 00:00:00 UTC by the current clock.
int64_t clockUnixSeconds();

}  // namespace qoplat
