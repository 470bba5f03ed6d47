#include "core/array_growth.h"

#include <climits>
#include <cstring>

#include "core/error_state.h"
#include "core/memory.h"

bool qoGrowBlock(void** items, long long newCapacity, size_t elementSize, int keep, bool zero) {
  long long bytes = newCapacity * static_cast<long long>(elementSize);
  if (newCapacity <= 0 || newCapacity > INT_MAX || bytes > static_cast<long long>(UINT_MAX)) {
    checkMemory(nullptr);
    return false;
  }
  void* grown = qo_realloc(*items, static_cast<unsigned>(bytes));
  if (!grown) {
    checkMemory(nullptr);
    return false;
  }
  if (zero) {
    size_t kept = static_cast<size_t>(keep) * elementSize;
    std::memset(static_cast<char*>(grown) + kept, 0, static_cast<size_t>(bytes) - kept);
  }
  *items = grown;
  return true;
}

long long qoNextCapacity(int capacity) {
  const long long step = 10000;
  return static_cast<long long>(capacity) + (capacity > step ? capacity : step);
}
