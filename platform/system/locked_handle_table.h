// A HandleTable behind a mutex, for handle kinds that any thread may use
// (files, directory searches). Failed lookups set ERROR_INVALID_HANDLE.
// Exercised by tests/platform/file_api_test.cpp.
#pragma once

#include <mutex>

#include "platform/handles/handle_table.h"
#include "platform/system/last_error.h"

namespace qoplat {

template <class T>
class LockedHandleTable {
 public:
  // The new id, or 0 (with ERROR_NOT_ENOUGH_MEMORY set) when the table is full.
  uint32_t add(T* object) {
    std::lock_guard<std::mutex> lock(mutex_);
    uint32_t id = table_.add(object);
    if (!id) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return id;
  }

  T* get(uint32_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    T* object = table_.get(id);
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
  }

  T* remove(uint32_t id) {
    std::lock_guard<std::mutex> lock(mutex_);
    T* object = table_.remove(id);
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
  }

 private:
  std::mutex mutex_;
  HandleTable<T> table_;
};

}  // namespace qoplat
