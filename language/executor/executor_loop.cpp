// The instruction loop of cExecutor over the decoded form of its code: one
// handler per decoded entry, reached through a table of label addresses
// (computed goto), operands through their slots. An entry whose operands
// are not all in slots, and every instruction that has no handler of its
// own, runs by the general rules (runGeneral), and the loop goes on at the
// instruction where that left ip.
// Exercised by tests/language/executor/executor_test.cpp.
#include <bit>
#include <cstring>
#include <vector>

#include "core/messages.h"
#include "core/value_type.h"
#include "language/code/compiled_code.h"
#include "language/code/decoded_code.h"
#include "language/code/instruction_bodies.h"
#include "language/code/instruction_set.h"
#include "language/executor/builtin_call.h"
#include "language/executor/executor.h"
#include "language/variables/var_objects.h"
#include "language/variables/variables.h"

static_assert(std::endian::native == std::endian::little, "code words are read as host words");

namespace {

// Fills the decoded form's slots of the variables of a list from index
// from on: the block of a variable of a plain value or an object handle (at
// least 8 bytes), null for anything else and for indices the list does not
// hold.
void refreshVariableSlots(std::vector<uint8_t*>& slots, cVarList& variables, int from) {
  for (size_t i = from > 0 ? static_cast<size_t>(from) : 0; i < slots.size(); ++i) {
    cVar* var = variables.get(static_cast<int>(i));
    bool plain = false;
    if (var && var->dataPtr() && var->blockBytes() >= 8) {
      switch (var->type()) {
        case TYPE_SHORT: case TYPE_INT: case TYPE_DOUBLE: case TYPE_DATE: case TYPE_TIME:
        case TYPE_BOOL: case TYPE_BIGINT: case TYPE_TIMESTAMP:
          plain = true;
          break;
        default:
          // An object's handle, whose block stays where it was made.
          plain = isObjectType(var->type());
          break;
      }
    }
    slots[i] = plain ? static_cast<uint8_t*>(var->dataPtr()) : nullptr;
  }
}

}  // namespace

struct __attribute__((visibility("hidden"))) cDecodedLoop {
  cExecutor& ex;

  cDecodedCode* decoded() {
    if (!ex.decoded_) {
      cDecodedCode* code = decodeCode(ex.codeBase_, ex.codeSize_, const_cast<uint8_t*>(ex.dataBase_), ex.dataSize_,
                                      ex.registers_, hasRealBuiltin);
      if (!code) return nullptr;
      ex.decoded_ = {code, deleteDecodedCode};
      refreshVariableSlots(code->stackSlots, ex.stackVars_, 0);
      refreshVariableSlots(code->tempSlots, ex.tempVars_, 0);
      ex.slotsSeen_ = cVar::blockChanges();
    }
    return ex.decoded_.get();
  }

  // The entry of the instruction at ip.
  cDecodedCode::Instruction* at(cDecodedCode& dc) {
    cDecodedCode::Instruction* in = nullptr;
    if (ex.ip_ >= ex.codeBase_) in = dc.at(static_cast<uint32_t>((ex.ip_ - ex.codeBase_) / 4));
    if (!in) ex.runtimeError(kMsgUnknownCommandInExecute);
    return in;
  }

  void run(int32_t stopCode);
};

// Handlers by value kind: T the value type, K the kind's number in the
// handler groups.
#define QO_KIND_HANDLERS(X) X(int32_t, 0) X(int64_t, 1) X(double, 2)
#define QO_OPERATIONS(X, T, K) X(T, K, 0) X(T, K, 1) X(T, K, 2) X(T, K, 3) X(T, K, 4)

void cDecodedLoop::run(int32_t stopCode) {
  using I = cDecodedCode::Instruction;
  // Held here, not read through this loop object after every store of a
  // value's bytes (which may, for all the compiler knows, write over it).
  cExecutor& ex = this->ex;
  cDecodedCode* dc = decoded();
  if (!dc) ex.runtimeError(kMsgUnknownCommandInExecute);
  uint8_t* const ax = ex.registers_ + Reg::AX;

#define QO_ARITHMETIC_LABEL(T, K, OP) &&arithmetic_##K##_##OP,
#define QO_OPERATE_LABEL(T, K, OP) &&operate_##K##_##OP,
#define QO_ARITHMETIC_LABELS(T, K) QO_OPERATIONS(QO_ARITHMETIC_LABEL, T, K)
#define QO_OPERATE_LABELS(T, K) QO_OPERATIONS(QO_OPERATE_LABEL, T, K)
  static const void* const kHandlers[cDecodedCode::HANDLER_COUNT] = {
      &&general, &&next, &&declarations_end, &&return_, &&jump, &&jump_zero, &&jump_not_zero,
      &&test_int, &&test_big, &&test_real, &&push, &&pop, &&set, &&move_4, &&move_8, &&move_1, &&exclusive_or,
      &&compare_int, &&compare_big, &&compare_real, &&compare_jump_int, &&compare_jump_big, &&compare_jump_real,
      &&text_append, &&text_join, &&stack_shift, &&declare, &&remove, &&reference, &&call, &&push_value, &&push_pair,
      &&push_wide_value, &&convert, &&widen_value, &&by_constant, &&real_call,
      QO_KIND_HANDLERS(QO_ARITHMETIC_LABELS)
      QO_KIND_HANDLERS(QO_OPERATE_LABELS)
  };

  ex.placeFieldSlots();
  I* in = at(*dc);
#define QO_DISPATCH() goto* kHandlers[in->handler]
#define QO_NEXT()   \
  do {              \
    in = in->next;  \
    QO_DISPATCH();  \
  } while (0)
  // A branch, not a selected address: the entry that follows would wait
  // for the condition's operands before any of its own loads could start.
#define QO_BRANCH(taken)  \
  do {                    \
    if (taken) {          \
      in = in->target;    \
      QO_DISPATCH();      \
    }                     \
    QO_NEXT();            \
  } while (0)
  QO_DISPATCH();

general:
  ex.ip_ = ex.codeBase_ + 4 * (static_cast<size_t>(in->self) + 1);
  ex.runGeneral(in->opcode);
  if (ex.positionsTouched_) ex.placeFieldSlots();
  // Where it went on: the next instruction, unless it jumped.
  if (in->after && ex.ip_ == ex.codeBase_ + 4 * static_cast<size_t>(in->after->self))
    in = in->after;
  else
    in = at(*dc);
  QO_DISPATCH();

next:
  QO_NEXT();

declarations_end:
  if (stopCode == Op::DEND) goto stop;
  QO_NEXT();

return_:
  if (stopCode == Op::KEY_RETURN) goto stop;
  goto general;

jump:
  in = in->target;
  QO_DISPATCH();

jump_zero:
jump_not_zero: {
  bool zero = body::load<int32_t>(ax) == 0;
  ex.conditionResult_ = zero ? 0 : 1;
  QO_BRANCH(zero == (in->handler == cDecodedCode::JUMP_ZERO));
}

test_int:
  body::store<int32_t>(ax, body::test(body::load<int32_t>(ax)));
  QO_NEXT();
test_big:
  body::store<int32_t>(ax, body::test(body::load<int64_t>(ax)));
  QO_NEXT();
test_real:
  body::store<int32_t>(ax, body::test(body::load<double>(ax)));
  QO_NEXT();

push:
  ex.pushWord(*in->a);
  QO_NEXT();
pop:
  ex.popWord(*in->a);
  QO_NEXT();

set: {
  uint8_t* d = *in->a;
  if (!d) goto general;
  body::store<int32_t>(d, in->literal);
  QO_NEXT();
}

#define QO_TWO_OPERANDS()          \
  uint8_t* d = *in->a;             \
  const uint8_t* s = *in->b;       \
  if (!d || !s) goto general;

move_4: {
  QO_TWO_OPERANDS();
  body::move(d, s, 4);
  QO_NEXT();
}
move_8: {
  QO_TWO_OPERANDS();
  body::move(d, s, 8);
  QO_NEXT();
}
move_1: {
  QO_TWO_OPERANDS();
  body::move(d, s, 1);
  QO_NEXT();
}
exclusive_or: {
  QO_TWO_OPERANDS();
  body::store<int32_t>(d, body::load<int32_t>(d) ^ body::load<int32_t>(s));
  QO_NEXT();
}

#define QO_COMPARE(T, K)                   \
  compare_##K : {                          \
    QO_TWO_OPERANDS();                     \
    body::compareAt<T>(in->index, d, s);   \
    QO_NEXT();                             \
  }
QO_COMPARE(int32_t, int)
QO_COMPARE(int64_t, big)
QO_COMPARE(double, real)

  // AX (with BX for the 8-byte kinds) is left as the compare and the test
  // leave it: the compare's value, then the test's 1 or 0 in AX.
#define QO_COMPARE_JUMP(T, K)                                                            \
  compare_jump_##K : {                                                                   \
    const uint8_t* a = *in->a;                                                           \
    const uint8_t* b = *in->b;                                                           \
    if (!a || !b) goto general;                                                          \
    bool holds = body::compares<T>(in->index, body::load<T>(a), body::load<T>(b));       \
    body::store<T>(ax, holds ? T(1) : T(0));                                             \
    body::store<int32_t>(ax, holds);                                                     \
    ex.conditionResult_ = holds;                                                         \
    QO_BRANCH(holds == in->jumpWhen);                                                    \
  }
QO_COMPARE_JUMP(int32_t, int)
QO_COMPARE_JUMP(int64_t, big)
QO_COMPARE_JUMP(double, real)

text_append:
  if (!ex.appendThroughSb(in->index, in->literal, in->source[0], in->source[1])) goto general;
  QO_NEXT();

text_join:
  if (!ex.joinThroughSb(in->opcode == Op::MOV_STRING_TO_SB, in->source, in->index, in->literal)) goto general;
  QO_NEXT();

stack_shift:
  ex.shiftStack(in->index == 1, in->literal);
  QO_NEXT();
declare:
  ex.declareVariable(in->index == 0, static_cast<uint32_t>(in->literal));
  QO_NEXT();
remove:
  ex.removeVariables(in->index == 0, static_cast<uint32_t>(in->literal));
  QO_NEXT();

  // SETPTR leaves the operand words in AX and BX; GETPTR replaces AX.
reference:
  ex.setReg32(Reg::AX, static_cast<int32_t>(in->source[0]));
  ex.setReg32(Reg::BX, static_cast<int32_t>(in->source[1]));
  ex.takeReference(in->source[0], in->source[1]);
  if (in->index) ex.pushWord(ax);
  if (ex.positionsTouched_) ex.placeFieldSlots();
  QO_NEXT();

  // ip stands after the call's words, as for the general rules.
call:
  ex.ip_ = ex.codeBase_ + 4 * (static_cast<size_t>(in->self) + 4);
  {
    int count = cExecutor::argumentCount(static_cast<int32_t>(in->source[0]));
    const uint32_t* words = ex.argumentWords(count);
    if (words && in->opcode == Op::CALL)
      runBuiltinHandler(ex, in->literal, words, count, static_cast<int32_t>(in->source[1]));
    else
      ex.callBuiltin(in->opcode, in->literal, static_cast<int32_t>(in->source[0]), static_cast<int32_t>(in->source[1]));
  }
  ex.afterCall();
  if (ex.parentDirtyCount_ > 0) ex.flushParents();
  // Without fields to place, only the mark that they must be placed goes.
  if (dc->fields.empty())
    ex.positionsTouched_ = false;
  else
    ex.placeFieldSlots();
  if (in->source[2]) ex.shiftStack(false, static_cast<int32_t>(in->source[2]));
  // Moves of a constant width: one of a width known only at run time is a
  // string copy that takes longer than the call.
  if (in->a) {
    if (in->index == 8)
      body::move(*in->a, ax, 8);
    else
      body::move(*in->a, ax, 4);
  }
  QO_NEXT();

  // The words of the second real pushed and the built-in called on both
  // values; ip, the stack and AX as the general rules leave them.
real_call: {
  const uint8_t* second = *in->b;
  RealBuiltin function = realBuiltin(in->literal);
  if (!second || !function || ex.sp_ < 8 || ex.sp_ + 8 >= kValueStackBytes) goto general;
  body::move(ax, second, 8);
  uint8_t* top = ex.stack_.get() + ex.sp_ + 8;
  body::move(top - 8, ax, 8);
  ex.sp_ += 8;
  // The first real's words read one by one, as they were pushed.
  uint64_t firstBits = body::load<uint32_t>(top - 16) | static_cast<uint64_t>(body::load<uint32_t>(top - 12)) << 32;
  ex.ip_ = ex.codeBase_ + 4 * (static_cast<size_t>(in->source[0]) + 4);
  double result;
  {
    CurrentExecutorScope scope(&ex);
    result = function(ex, std::bit_cast<double>(firstBits), body::load<double>(ax));
  }
  body::store<double>(ax, result);
  ex.sp_ -= 16;
  if (ex.parentDirtyCount_ > 0) ex.flushParents();
  if (in->c) body::move(*in->c, ax, 8);
  QO_NEXT();
}

push_value: {
  QO_TWO_OPERANDS();
  body::move(d, s, 4);
  ex.pushWord(d);
  QO_NEXT();
}

push_pair:
  ex.pushWord(*in->a);
  ex.pushWord(*in->a + 4);
  QO_NEXT();

push_wide_value: {
  QO_TWO_OPERANDS();
  body::move(d, s, 8);
  ex.pushWord(d);
  ex.pushWord(d + 4);
  QO_NEXT();
}

widen_value: {
  QO_TWO_OPERANDS();
  int32_t value = body::load<int32_t>(s);
  body::store<int32_t>(d, value);
  body::store<double>(*in->r, body::widen(value, QO_EMPTY_INT, QO_EMPTY_DOUBLE));
  QO_NEXT();
}

by_constant: {
  const uint8_t* a = *in->a;
  uint8_t* r = *in->r;
  uint8_t* c = *in->c;
  if (!a || !r || !c) goto general;
  int32_t value =
      body::byConstant(in->index, body::load<int32_t>(a), static_cast<uint32_t>(in->literal), in->reciprocal);
  body::store<int32_t>(r, value);
  body::store<int32_t>(c, value);
  QO_NEXT();
}

  // An integer taken as a real, as every mixed expression does, without
  // the call.
convert:
  if (in->opcode == Op::LONG2DOUB) {
    uint8_t* si = ex.registers_ + Reg::SI;
    body::store<double>(si, body::widen(body::load<int32_t>(si), QO_EMPTY_INT, QO_EMPTY_DOUBLE));
  } else {
    ex.convertRegister(in->opcode);
  }
  QO_NEXT();

#define QO_ARITHMETIC(T, K, OP)                  \
  arithmetic_##K##_##OP : {                      \
    QO_TWO_OPERANDS();                           \
    body::arithmeticAt<T>(OP, d, s);             \
    QO_NEXT();                                   \
  }
#define QO_OPERATE(T, K, OP)                                                   \
  operate_##K##_##OP : {                                                       \
    const uint8_t* a = *in->a;                                                 \
    const uint8_t* b = *in->b;                                                 \
    uint8_t* r = *in->r;                                                       \
    uint8_t* c = *in->c;                                                       \
    if (!a || !b || !r || !c) goto general;                                    \
    T value = body::arithmetic(OP, body::load<T>(a), body::load<T>(b));        \
    body::store<T>(r, value);                                                  \
    body::store<T>(c, value);                                                  \
    QO_NEXT();                                                                 \
  }
#define QO_ARITHMETIC_KIND(T, K) QO_OPERATIONS(QO_ARITHMETIC, T, K)
#define QO_OPERATE_KIND(T, K) QO_OPERATIONS(QO_OPERATE, T, K)
  QO_KIND_HANDLERS(QO_ARITHMETIC_KIND)
  QO_KIND_HANDLERS(QO_OPERATE_KIND)

stop:
  ex.ip_ = ex.codeBase_ + 4 * static_cast<size_t>(in->self);
}

void cExecutor::runDecoded(int32_t stopCode) { cDecodedLoop{*this}.run(stopCode); }

void cExecutor::execute(int32_t stopCode) {
  // A stage left by an instruction that a run-time error abandoned.
  stages_[0].field = nullptr;
  if (decodedForm_) {
    runDecoded(stopCode);
    return;
  }
  for (;;) {
    int32_t opcode = readWordLE(ip_);
    if (opcode == stopCode) return;
    ip_ += 4;
    runGeneral(opcode);
  }
}

void cExecutor::variablesChanged(cVarList& list, int from) {
  if (!decoded_) return;
  refreshVariableSlots(&list == &stackVars_ ? decoded_->stackSlots : decoded_->tempSlots, list, from);
  slotsSeen_ = cVar::blockChanges();
}
