// Reading the argument words of a built-in call and filling its text
// result: the pieces every built-in family shares.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "core/cstring.h"
#include "language/executor/builtin_dispatch.h"

// A true-or-false result.
inline void truth(BuiltinResult& r, bool value) { r.word = value ? 1 : 0; }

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
  // The same text in place: valid until the call's next text or result.
  const char* textInPlace();
  // The result string a text-valued built-in fills; the first word.
  cString& result();
  // The object of an object variable (a receiver or an argument) made for
  // the type; a word that names none is a fault of the code.
  template <class T>
  T& object(unsigned short type) {
    return *static_cast<T*>(objectOf(type));
  }
  // The address a word names (a record buffer, a text); null for none.
  void* address();
  // Skips the words of an argument the built-in does not use.
  void skip() { word(); }

 private:
  // The compiler pushes what the catalogue declares; a short call is a
  // fault of the code, not something to read past.
  uint32_t word() {
    if (next_ >= call_.count) missing();
    return call_.args[next_++];
  }
  [[noreturn]] void missing();
  void* objectOf(unsigned short type);

  const BuiltinCall& call_;
  int32_t next_ = 0;
};
