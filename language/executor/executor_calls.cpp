// CALL and CALLDLL: built-ins by number through the handler table, user
// library functions through libffi with their declared argument types.
#include <ffi.h>

#include <cstring>
#include <vector>

#include "core/messages.h"
#include "core/value_type.h"
#include "language/code/instruction_set.h"
#include "language/executor/builtin_call.h"
#include "language/executor/executor.h"

namespace {

// Turns the argument words on top of the value stack into a native call. An aligned CALL hands its
// words to the handler where they lie; the rest go through a copy, where a user-library function
// has its words regrouped by declared type and called through libffi. Text crosses as a handle on
// the executor's side and as a pointer on the library's. The argument words are not popped here.
bool isWideType(int type) { return type == TYPE_DOUBLE || type == TYPE_BIGINT || type == TYPE_TIMESTAMP; }
bool isTextResult(int type) { return cVar::isTextType(static_cast<unsigned short>(type)) || type == TYPE_TEXT; }

// One argument prepared for libffi.
union FfiValue {
  uint32_t word;
  uint64_t wide;
  double real;
  const void* pointer;
};

}  // namespace

namespace {

// Calls a bound user-library function with the words as its declared
// arguments; words beyond the declaration go as 32-bit words.
void callUserFunction(cExecutor& ex, const cDllFunc& func, const uint32_t* words, int count, int32_t resultType,
                      BuiltinResult& result) {
  std::vector<ffi_type*> types;
  std::vector<FfiValue> values;
  values.reserve(static_cast<size_t>(count));
  int declared = func.argCount();
  int word = 0;
  for (int arg = 0; word < count; ++arg) {
    int type = arg < declared ? func.argTypes[arg] : 0;
    FfiValue value{};
    // A wide argument takes two words, low half first: 1 then 2 gives 0x0000000200000001. With one
    // word left it is not read as wide, so the read stays inside count.
    if (isWideType(type) && word + 1 < count) {
      uint64_t wide = words[word] | (static_cast<uint64_t>(words[word + 1]) << 32);
      word += 2;
      if (type == TYPE_DOUBLE) {
        std::memcpy(&value.real, &wide, 8);
        types.push_back(&ffi_type_double);
      } else {
        value.wide = wide;
        types.push_back(&ffi_type_sint64);
      }
    } else if (isTextResult(type)) {
      value.pointer = ex.text(words[word++]);
      types.push_back(&ffi_type_pointer);
    } else {
      value.word = words[word++];
      types.push_back(&ffi_type_uint32);
    }
    values.push_back(value);
  }
  std::vector<void*> pointers;
  // Addresses are taken only once values is full, since a vector that grows moves its elements.
  for (FfiValue& value : values) pointers.push_back(&value);

  ffi_type* returns = &ffi_type_uint32;
  if (resultType == TYPE_DOUBLE) returns = &ffi_type_double;
  else if (resultType == TYPE_BIGINT || resultType == TYPE_TIMESTAMP) returns = &ffi_type_sint64;
  else if (isTextResult(resultType)) returns = &ffi_type_pointer;

  ffi_cif cif;
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(types.size()), returns, types.data()) != FFI_OK)
    ex.runtimeError(kMsgNoDLLFunctionAddress);
  // libffi widens a 32-bit integer result to ffi_arg, so the word member must have that size and
  // is narrowed afterwards.
  union {
    ffi_arg word;
    uint64_t wide;
    double real;
    void* pointer;
  } answer{};
  ffi_call(&cif, reinterpret_cast<void (*)()>(func.address), &answer, pointers.data());
  if (returns == &ffi_type_double)
    result.real = answer.real;
  else if (returns == &ffi_type_sint64)
    result.wide = answer.wide;
  else if (returns == &ffi_type_pointer)
    result.word = ex.addressHandle(answer.pointer);
  else
    result.word = static_cast<uint32_t>(answer.word);
}

// A user-library function (func), or a built-in whose words lie off the
// word grid (only damaged code puts them there), on a copy of the words.
__attribute__((noinline)) void callWithCopy(cExecutor& ex, const cDllFunc* func, int32_t number, const uint8_t* from,
                                            int count, int32_t resultType) {
  std::vector<uint32_t> words(static_cast<size_t>(count));
  if (count) std::memcpy(words.data(), from, static_cast<size_t>(count) * 4);
  if (!func) {
    runBuiltinHandler(ex, number, words.data(), count, resultType);
    return;
  }
  // Restores the previous executor even when a run-time error throws out of the call.
  CurrentExecutorScope scope(&ex);
  BuiltinResult result;
  callUserFunction(ex, *func, words.data(), count, resultType, result);
  storeBuiltinResult(ex, resultType, result);
}

}  // namespace

void cExecutor::callBuiltin(int32_t opcode) {
  // Separate statements fix the reading order, as each nextWord moves ip_ on; argument evaluation
  // order is unspecified in C++.
  int32_t number = static_cast<int32_t>(nextWord());
  int32_t argumentSize = static_cast<int32_t>(nextWord());
  int32_t resultType = static_cast<int32_t>(nextWord());
  callBuiltin(opcode, number, argumentSize, resultType);
}

void cExecutor::callBuiltin(int32_t opcode, int32_t number, int32_t argumentSize, int32_t resultType) {
  // A size of 6 means three words, 12 bytes; zero or negative means none. argumentWords raises the
  // stack error when fewer bytes are stacked.
  int count = argumentCount(argumentSize);
  const uint32_t* words = argumentWords(count);
  if (words && opcode == Op::CALL) {
    runBuiltinHandler(*this, number, words, count, resultType);
    return;
  }
  // Stays null for CALL, which tells callWithCopy to run the built-in handler.
  const cDllFunc* func = nullptr;
  if (opcode == Op::CALLDLL) {
    func = dllFunctions_.item(number);
    if (!func) runtimeError(kMsgNoDLLFunction);
    if (!func->address) runtimeError(kMsgNoDLLFunctionAddress);
  }
  // The address is worked out again because words is null for a misaligned top; the depth was
  // already checked above.
  callWithCopy(*this, func, number, stack_.get() + sp_ - count * 4, count, resultType);
}
