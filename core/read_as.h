// A value of type T read from an address of any alignment (record buffers
// and file bytes keep their values packed).
// Exercised by tests/core/value_type_test.cpp.
#pragma once

#include <cstring>

template <class T>
T readAs(const void* value) {
  T v;
  std::memcpy(&v, value, sizeof v);
  return v;
}
