// Reading the argument words of a built-in call and filling its text
// result: the pieces every built-in family shares.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "core/cstring.h"
#include "language/builtin_dispatch.h"

// The arguments from a word index on: one word per int, date, time or text
// handle, two (low word first) per real or big integer.
class BuiltinArgs {
 public:
  explicit BuiltinArgs(const BuiltinCall& call) : call_(call) {}

  int32_t integer() { return static_cast<int32_t>(word()); }
  int64_t big() {
    uint64_t low = word();
    uint64_t high = word();
    return static_cast<int64_t>(low | (high << 32));
  }
  double real() {
    uint64_t bits = static_cast<uint64_t>(big());
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // The text a handle names, copied ("" for no text).
  std::string text();
  // The result string a text-valued built-in fills; the first word.
  cString& result();

 private:
  uint32_t word();

  const BuiltinCall& call_;
  int32_t next_ = 0;
};
