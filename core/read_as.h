// A value of type T read from an address of any alignment (record buffers
// and file bytes keep their values packed).
#pragma once

#include <cstring>

template <class T>
T readAs(const void* value) {
  T v;
  std::memcpy(&v, value, sizeof v);
  return v;
}
