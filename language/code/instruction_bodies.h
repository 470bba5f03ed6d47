// The instruction bodies on operands already resolved: what a move, a test,
// an arithmetic or a comparison instruction does to the bytes it is given.
// The instruction taken word by word (the general form, which resolves its
// operands by the full rules) and the decoded form (operands resolved once
// per run, fused sequences) both run these, so every instruction has one
// meaning.
// Exercised by tests/language/code/decoded_form_test.cpp.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/value_type.h"
#include "language/code/instruction_set.h"
#include "language/code/executor_values.h"

namespace body {

template <class T>
inline T load(const void* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}
template <class T>
inline void store(void* p, T v) {
  std::memcpy(p, &v, sizeof(T));
}

// MOV, MOV64, MOVD, MOVB: width bytes from s to d.
inline void move(void* d, const void* s, uint32_t width) { std::memcpy(d, s, width); }

// TEST, TESTBIG, TESTD: 1 for a value that is neither 0 nor empty (a
// not-a-number counts as true).
inline int32_t test(int32_t v) { return v != 0 && v != QO_EMPTY_INT; }
inline int32_t test(int64_t v) { return v != 0 && v != QO_EMPTY_BIGINT; }
inline int32_t test(double v) { return !(v == 0.0) && v != QO_EMPTY_DOUBLE; }

// NOT, UPLUS and UMINUS by their index 0..2 on a value of one kind: an
// empty value stays as it is; negation wraps.
inline int32_t negate(int32_t v) { return static_cast<int32_t>(0u - static_cast<uint32_t>(v)); }
inline int64_t negate(int64_t v) { return static_cast<int64_t>(0ull - static_cast<uint64_t>(v)); }
inline double negate(double v) { return v * -1.0; }
template <class T>
inline T unary(int index, T v, T empty) {
  if (v == empty || index == 1) return v;
  return index == 0 ? T(v == T(0)) : negate(v);
}

// A value of one kind taken as a wider one; the empty value becomes the
// wider kind's empty value.
template <class To, class From>
inline To widen(From v, From empty, To emptyTo) {
  return v == empty ? emptyTo : static_cast<To>(v);
}

// The arithmetic of one value kind by the operation's index 0..4
// (+ - * / %).
inline int32_t arithmetic(int op, int32_t d, int32_t s) {
  return integerArithmetic<int32_t, uint32_t>(op, d, s, QO_EMPTY_INT);
}
inline int64_t arithmetic(int op, int64_t d, int64_t s) {
  return integerArithmetic<int64_t, uint64_t>(op, d, s, QO_EMPTY_BIGINT);
}
inline double arithmetic(int op, double d, double s) { return realArithmetic(Op::DPLUS + op, d, s); }

// The truth of a comparison by its index 0..5 (= < > <= >= <>); with a
// not-a-number only "<>" holds.
template <class T>
inline bool compares(int index, T d, T s) {
  if constexpr (std::is_floating_point_v<T>) {
    if (std::isnan(d) || std::isnan(s)) return index == Op::NE - Op::EQ;
  }
  return compareResult(index, orderOf(d, s));
}
// What a comparison leaves in its destination: 1 or 0 of the operands'
// kind.
template <class T>
inline T compareValue(int index, T d, T s) {
  return compares(index, d, s) ? T(1) : T(0);
}

// Integer / and % by a divisor of 2 or more known in advance, through its
// reciprocal (reciprocalOf): the quotient is the high word of reciprocal ×
// magnitude, the remainder the high word of that product's low word ×
// divisor, exact for every 32-bit magnitude. The sign follows the
// dividend, as the division truncates toward 0; the empty value stays.
inline uint64_t reciprocalOf(uint32_t divisor) { return UINT64_MAX / divisor + 1; }
inline int32_t byConstant(int index, int32_t d, uint32_t divisor, uint64_t reciprocal) {
  __extension__ using Wide = unsigned __int128;
  if (d == QO_EMPTY_INT) return d;
  uint32_t magnitude = d < 0 ? 0u - static_cast<uint32_t>(d) : static_cast<uint32_t>(d);
  uint64_t low = reciprocal * magnitude;
  uint32_t result = index == 3 ? static_cast<uint32_t>((static_cast<Wide>(reciprocal) * magnitude) >> 64)
                               : static_cast<uint32_t>((static_cast<Wide>(low) * divisor) >> 64);
  return static_cast<int32_t>(d < 0 ? 0u - result : result);
}

// The value kind of an arithmetic or comparison opcode, and its index
// within the kind.
enum ValueKind : uint8_t { KIND_INT, KIND_BIG, KIND_REAL };
inline ValueKind kindOf(int32_t opcode) {
  int32_t base = opcode >= Op::PLUS ? opcode - Op::PLUS : opcode - Op::EQ;
  return static_cast<ValueKind>(base / Op::kBigOffset);
}
inline int indexOf(int32_t opcode) { return (opcode >= Op::PLUS ? opcode - Op::PLUS : opcode - Op::EQ) % Op::kBigOffset; }

// {d} = {d} op {s} on values of type T.
template <class T>
inline void arithmeticAt(int op, void* d, const void* s) {
  store<T>(d, arithmetic(op, load<T>(d), load<T>(s)));
}
// {d} = 1 or 0 by the comparison of {d} and {s}.
template <class T>
inline void compareAt(int index, void* d, const void* s) {
  store<T>(d, compareValue(index, load<T>(d), load<T>(s)));
}

}  // namespace body
