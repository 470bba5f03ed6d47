/*
 * Checks tick count, sleep and local time, first against a manual clock with exact values, then
 * loosely against the real one.
 */
#include "platform/clock/clock.h"

#include <gtest/gtest.h>

#include "platform/testkit/manual_clock.h"

namespace {

TEST(Clock, ManualClockMovesOnlyWhenTold) {
  // The third field, the weekday, is given as 0, yet 1 is expected below: it is worked out from
  // the date.
  qoplat::testkit::ManualClock clock(SYSTEMTIME{2026, 12, 0, 14, 17, 30, 5, 250}, 5000);
  EXPECT_EQ(GetTickCount(), 5000u);
  clock.advance(499);
  EXPECT_EQ(GetTickCount(), 5499u);
  Sleep(2000);  // sleeping moves the manual clock instead of waiting
  EXPECT_EQ(GetTickCount(), 7499u);
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_EQ(now.wYear, 2026);
  EXPECT_EQ(now.wMonth, 12);
  EXPECT_EQ(now.wDay, 14);
  EXPECT_EQ(now.wDayOfWeek, 1);  // a Monday
  EXPECT_EQ(now.wHour, 17);
  EXPECT_EQ(now.wMinute, 30);
  EXPECT_EQ(now.wSecond, 7);
  // 5.250 s plus 499 ms and 2000 ms makes 7.749 s.
  EXPECT_EQ(now.wMilliseconds, 749);
}

TEST(Clock, RealClockRuns) {
  DWORD before = GetTickCount();
  Sleep(20);
  EXPECT_GE(GetTickCount() - before, 15u);
  SYSTEMTIME now;
  GetLocalTime(&now);
  EXPECT_GE(now.wYear, 2024);
}

}  // namespace
