// A built-in's call on its argument words: the handler of its number run
// with the executor current, its result left in AX by the result type.
// Inline, for the decoded loop's calls and the general rules' alike.
// Exercised by tests/language/executor/executor_calls_test.cpp.
#pragma once

#include <cstdint>

#include "core/messages.h"
#include "core/value_type.h"
#include "language/executor/builtin_dispatch.h"
#include "language/executor/executor.h"

inline void storeBuiltinResult(cExecutor& ex, int32_t resultType, const BuiltinResult& result) {
  switch (resultType) {
    case TYPE_DOUBLE:
      ex.setRegReal(Reg::AX, result.real);
      break;
    case TYPE_BIGINT:
    case TYPE_TIMESTAMP:
      ex.setReg64(Reg::AX, static_cast<int64_t>(result.wide));
      break;
    case TYPE_SHORT:
      ex.setReg32(Reg::AX, static_cast<int32_t>(result.word & 0xFFFF));
      break;
    default:
      ex.setReg32(Reg::AX, static_cast<int32_t>(result.word));
      break;
  }
}

inline void runBuiltinHandler(cExecutor& ex, int32_t number, const uint32_t* words, int count, int32_t resultType) {
  BuiltinHandler handler = builtinHandler(number);
  if (!handler) ex.runtimeError(kMsgUnknownCommandInExecute);
  CurrentExecutorScope scope(&ex);
  BuiltinResult result;
  handler(BuiltinCall{&ex, number, words, count, resultType}, result);
  storeBuiltinResult(ex, resultType, result);
}
