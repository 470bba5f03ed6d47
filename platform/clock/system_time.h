// Calendar parts of the C library in the Windows SYSTEMTIME form.
// Exercised by tests/platform/clock_test.cpp.
// Exercised by tests/core/files_test.cpp.
#pragma once

#include <ctime>

#include "platform/wintypes.h"

namespace qoplat {

inline SYSTEMTIME systemTimeFromParts(const struct tm& parts, int milliseconds) {
  SYSTEMTIME out;
  out.wYear = static_cast<WORD>(parts.tm_year + 1900);
  out.wMonth = static_cast<WORD>(parts.tm_mon + 1);
  out.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  out.wDay = static_cast<WORD>(parts.tm_mday);
  out.wHour = static_cast<WORD>(parts.tm_hour);
  out.wMinute = static_cast<WORD>(parts.tm_min);
  out.wSecond = static_cast<WORD>(parts.tm_sec);
  out.wMilliseconds = static_cast<WORD>(milliseconds);
  return out;
}

}  // namespace qoplat
