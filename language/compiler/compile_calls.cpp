// Calls of built-ins and user-library functions: argument conversion and
// push layout, the result temporary, method receivers, the field
// aggregates by name and the field-name/value pairs of "tableSetFld".
// Exercised by tests/language/compiler/compiler_test.cpp.
#include <cstdio>
#include <cstring>

#include "core/messages.h"
#include "core/value_type.h"
#include "language/variables/dll_functions.h"
#include "language/code/compile_error.h"
#include "language/compiler/compiler.h"
#include "language/vocabulary/vocabulary.h"

namespace {

constexpr int kToString = 462;      // its argument of type double calls 463
constexpr int kToStringReal = 463;
constexpr int kTableSetFld = 98;
constexpr int kTableDrawFldSet = 99;
constexpr int kAverage = 476;
constexpr int kMax = 477;
constexpr int kMin = 480;
constexpr int kSum = 483;

// k counts arguments from zero and the message counts from one, so k = 0 reads as argument 1. It
// never returns, which lets the default case of convertAndPush end without a value.
[[noreturn]] void argumentTypeError(const char* name, int k, int expected) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", k + 1);
  compileFail(cString("'") + name + "' : " + number + kMsgArgumentTypeHead + typeDisplayName(expected) +
              kMsgArgumentTypeTail);
}

Token valueEntry(int32_t kind, int32_t offset, int type) {
  Token entry;
  // Clears whatever is not set below, so the entry carries no leftover value, flags or text.
  std::memset(&entry, 0, sizeof entry);
  entry.kind = static_cast<uint32_t>(kind);
  entry.offset = offset;
  entry.type = static_cast<uint32_t>(type);
  return entry;
}

}  // namespace

// The references pushed since count were taken by their call.
void cCompiler::dropSbReferences(size_t count) {
  // Only ever shrinks. Callers pass the size taken before their own arguments, so a nested call
  // drops its own references and leaves those of the call around it in place.
  if (sbReferences_.size() > count) sbReferences_.resize(count);
}

// An unknown library index gives an empty name here, while argumentType fails on it.
cString cCompiler::functionName(bool dll, int function) const {
  if (!dll) return cString(builtinName(function));
  const cDllFuncList* list = scanner_.scope().dllFunctions;
  const cDllFunc* f = list ? list->item(function) : nullptr;
  return f ? f->alias : cString("");
}

// Type 0 marks the end of the parameter list. An index past the last slot of a library function
// also gives 0, so a function that uses all kDllMaxArgs slots still has an end.
int cCompiler::argumentType(bool dll, int function, int index) const {
  if (!dll) {
    if (function < 0 || function >= kBuiltinCount) compileFail(kMsgInvalidFunctionNumberInGetPara);
    return builtinArgType(function, index);
  }
  const cDllFuncList* list = scanner_.scope().dllFunctions;
  const cDllFunc* f = list ? list->item(function) : nullptr;
  if (!f) compileFail(kMsgNoDLLFunction);
  return index >= 0 && index < kDllMaxArgs ? f->argTypes[index] : 0;
}

// index is the number of arguments already read; a type other than 0 there means that a parameter
// got no argument.
void cCompiler::checkEndOfArguments(bool dll, int function, int index) const {
  if (argumentType(dll, function, index) != 0) compileFail(kMsgTooFewArguments);
}

// Converts the argument in AX from its type to the expected one and pushes
// it; returns the 16-bit units pushed.
int cCompiler::convertAndPush(const char* name, int k, int expected, int actual) {
  // Type 0 is what parsePrimary leaves for an empty operand, so a list such as "(a, )" ends here.
  if (actual == 0) compileFail(kMsgTooFewArguments);
  bool addressInAX = false;
  if (actual != expected) {
    // Stricter than the table in emitConvertSI: a date given for an int is refused here although
    // that table could convert it.
    bool numeric = (expected == TYPE_SHORT && (actual == TYPE_INT || actual == TYPE_BIGINT)) ||
                   (expected == TYPE_INT && (actual == TYPE_SHORT || actual == TYPE_DOUBLE || actual == TYPE_BIGINT)) ||
                   (expected == TYPE_DOUBLE && (actual == TYPE_INT || actual == TYPE_BIGINT)) ||
                   (expected == TYPE_BIGINT && (actual == TYPE_SHORT || actual == TYPE_INT || actual == TYPE_DOUBLE));
    bool text = expected == TYPE_STR && (actual == TYPE_CSTRING || actual == TYPE_FILE);
    if (!numeric && !text) argumentTypeError(name, k, expected);
    // Conversions work on SI, so the value makes a round trip. The way out uses the width of the
    // old type and the way back that of the new one: int to double gives MOV, LONG2DOUB, MOVD.
    emitMove(actual, kSI, kAX);
    if (text)
      area_.emit(actual == TYPE_CSTRING ? Op::PSTRING2PSTR : Op::PFILE2PSTR);
    else
      emitConvertSI(actual, expected);
    emitMove(text ? TYPE_INT : expected, kAX, kSI);
    addressInAX = text;
  }
  switch (expected) {
    case TYPE_DOUBLE:
    case TYPE_BIGINT:
      // Eight-byte values occupy AX and BX, hence two pushes and 4 units instead of 2.
      area_.emit({Op::PUSH, Reg::AX, Op::PUSH, Reg::BX});
      return 4;
    case TYPE_STR:
    case TYPE_REC:
      // A text or record loaded by loadInto was set with SETPTR and still has to be fetched as an
      // address; a converted text already has its address in AX.
      if (!addressInAX) area_.emit(Op::GETPTR);
      area_.emit({Op::PUSH, Reg::AX});
      return 2;
    case TYPE_SHORT:
    case TYPE_INT:
    case TYPE_DATE:
    case TYPE_TIME:
    case TYPE_STRS:
    case TYPE_INTS:
    case TYPE_CIMAGE:
    case TYPE_DOUBLES:
      area_.emit({Op::PUSH, Reg::AX});
      return 2;
    default:
      argumentTypeError(name, k, expected);
  }
}

// The hidden receiver argument of a method; returns the units pushed.
int cCompiler::pushReceiver(const Token& receiver) {
  // Works on a copy, because loadInto rewrites the entry it is given.
  Token value = receiver;
  int type = static_cast<int>(value.type);
  // A frame receiver pushes nothing, so it must add no units either.
  if (type == kFrameType) return 0;
  if (type == TYPE_STR || type == TYPE_REC) {
    OperandWords w = wordsOf(value);
    area_.emit({Op::SETPTR, w.segment, w.offset, Op::GETPTR, Op::PUSH, Reg::AX});
    return 2;
  }
  loadInto(value, Reg::AX);
  area_.emit({Op::PUSH, Reg::AX});
  // Looks at the type after loading, since loadInto may have changed it, for example from bool to
  // int.
  if (value.type == TYPE_DOUBLE || value.type == TYPE_BIGINT) {
    area_.emit({Op::PUSH, Reg::BX});
    return 4;
  }
  return 2;
}

// The explicit arguments up to the ")" (not read), converted and pushed;
// returns their units. String(x) of a real becomes the built-in 463.
int cCompiler::explicitArguments(bool dll, int& number, const cString& name) {
  // Without parameters nothing is read, and the caller's check for ")" then rejects any argument
  // that was written.
  if (argumentType(dll, number, 0) == 0) return 0;
  int units = 0;
  int k = 0;
  for (;; ++k) {
    int expected = argumentType(dll, number, k);
    if (expected == 0) compileFail(cString(kMsgTooManyArguments) + " : " + name);
    int actual = expression(true, false);
    // Fetched at once, because the next call of expression overwrites lastSbLoad_.
    int sbLoad = lastSbLoad_;
    // number is a reference: the change to 463 reaches callBuiltin, which emits its CALL with the
    // new number. The expected type has to be looked up again before the conversion.
    if (!dll && number == kToString && k == 0 && actual == TYPE_DOUBLE) {
      number = kToStringReal;
      expected = argumentType(dll, number, 0);
    }
    units += convertAndPush(name.data(), k, expected, actual);
    // The reference points into SB until the call is made.
    if (sbLoad >= 0) sbReferences_.push_back(sbLoad);
    if (!scanner_.accept(",")) break;
  }
  // k is the index of the last argument: after two arguments it is 1, and index 2 must be the end
  // of the list.
  checkEndOfArguments(dll, number, k + 1);
  return units;
}

// Pushes in a fixed order: address of the result temporary, receiver, explicit arguments. units
// adds them all up: a string result, an int receiver and a double argument make 2 + 2 + 4 = 8. The
// field aggregates and "tableSetFld" have argument rules of their own and branch off first.
Token cCompiler::callBuiltin(int number, const Token* receiver) {
  if (number == kAverage || number == kMax || number == kMin || number == kSum) return callFieldAggregate(number);
  if (number == kTableSetFld) return callTableSetFld();
  const KeywordEntry* entry = builtinEntry(number);
  if (!entry) compileFail(kMsgInvalidFunctionNumberInGetPara);
  int result = entry->type;
  cString name = functionName(false, number);
  scanner_.expect('(');
  int units = 0;
  int temporary = -1;
  // These results are written into a temporary of the caller, whose address goes first on the
  // stack.
  if (result == TYPE_CSTRING || result == TYPE_CIMAGE) {
    temporary = declareTemporary(result);
    emitValue(Op::MOV, kAX, OperandWords{SEG_TEMPVAR, temporary});
    area_.emit({Op::PUSH, Reg::AX});
    units += 2;
  }
  // Taken before the arguments, so that only references pushed for this call are dropped after it.
  size_t references = sbReferences_.size();
  if (isMethodBuiltin(number) && receiver) {
    if (isFieldAggregate(number)) {
      // These methods get the offset of the field itself, not the value stored in it.
      area_.emit({Op::SET, SEG_REGISTER, Reg::AX, receiver->offset, Op::PUSH, Reg::AX});
      units += 2;
    } else {
      units += pushReceiver(*receiver);
    }
  }
  units += explicitArguments(false, number, name);
  scanner_.expect(')');
  area_.emit({Op::CALL, number, units, result});
  // Units are 16 bits wide and STKOFF takes twice their number, so 8 units give 16. It must match
  // what was pushed, or the stack is off for the code that follows.
  if (units) area_.emit({Op::STKOFF, units * 2});
  dropSbReferences(references);
  // The value is in the temporary, so the entry names that and leaves AX free.
  if (temporary >= 0) return valueEntry(TOK_TEMPVAR, temporary, result);
  return registerEntry(Reg::AX, operandType(entry));
}

Token cCompiler::callDll(int index) {
  const cDllFuncList* list = scanner_.scope().dllFunctions;
  const cDllFunc* f = list ? list->item(index) : nullptr;
  if (!f) compileFail(kMsgNoDLLFunction);
  cString name = f->alias;
  int result = f->returnType;
  scanner_.expect('(');
  size_t references = sbReferences_.size();
  int units = explicitArguments(true, index, name);
  scanner_.expect(')');
  area_.emit({Op::CALLDLL, index, units, result});
  if (units) area_.emit({Op::STKOFF, units * 2});
  dropSbReferences(references);
  // A bool result goes on as an int, because saveBelow refuses to save a bool from AX.
  return registerEntry(Reg::AX, result == TYPE_BOOL ? TYPE_INT : result);
}

// Average, Max, Min and Sum of a field named as their argument; the field's
// type chooses the built-in and its result type.
Token cCompiler::callFieldAggregate(int number) {
  cString name = functionName(false, number);
  int result = operandType(builtinEntry(number));
  scanner_.expect('(');
  Token field;
  // The field is read as a bare token and not compiled as an expression, since the built-in needs
  // its offset and not its current value.
  scanner_.next(field);
  if (field.kind != TOK_FIELD) compileFail(cString("'") + name + "' : " + kMsgFirstArgumentNotField);
  int type = static_cast<int>(field.type);
  bool extreme = number == kMax || number == kMin;
  // The variants follow their base number: Max is 477, 478 for a bigint and 479 for a double; Min
  // runs likewise from 480 to 482; Sum of a double is 484. Average keeps 476 for every accepted
  // type.
  if (type == TYPE_DOUBLE) {
    result = TYPE_DOUBLE;
    if (extreme)
      number += 2;
    else if (number == kSum)
      number += 1;
  } else if (type == TYPE_BIGINT) {
    if (extreme) {
      number += 1;
      result = TYPE_BIGINT;
    }
  } else if (!(type == TYPE_INT || (extreme && (type == TYPE_DATE || type == TYPE_TIME)))) {
    compileFail(cString("'") + name + "' : " + kMsgFirstArgumentTypeUnusable);
  }
  int32_t offset = area_.appendInt(field.offset);
  emitValue(Op::MOV, kAX, OperandWords{SEG_CONSTANT, offset});
  area_.emit({Op::PUSH, Reg::AX});
  // Checked against the number chosen above, so the variant must also take just this one argument.
  checkEndOfArguments(false, number, 1);
  scanner_.expect(')');
  area_.emit({Op::CALL, number, 2, result});
  area_.emit({Op::STKOFF, 4});
  return registerEntry(Reg::AX, result);
}

// tableSetFld(name, value, name, value, ...): one call per pair; a value
// that is no int stands for no value (0) and is the next pair's name.
Token cCompiler::callTableSetFld() {
  cString name = functionName(false, kTableSetFld);
  const KeywordEntry* entry = builtinEntry(kTableSetFld);
  int result = entry->type;
  size_t references = sbReferences_.size();
  // A pair is a name and a value of 2 units each, so the call has 4 units and STKOFF gets 8.
  auto callPair = [&]() {
    area_.emit({Op::CALL, kTableSetFld, 4, result});
    area_.emit({Op::STKOFF, 8});
    dropSbReferences(references);
  };
  auto pushNoValue = [&]() {
    int32_t offset = area_.appendInt(0);
    emitValue(Op::MOV, kAX, OperandWords{SEG_CONSTANT, offset});
    area_.emit({Op::PUSH, Reg::AX});
  };
  scanner_.expect('(');
  bool namePending = false;
  for (int k = 0;; ++k) {
    // Source position and code mark from before the argument, so that a text misread as a value
    // can be cut out and compiled again as a name.
    const char* before = scanner_.source() + scanner_.position();
    CodeMark valueStart(*this, area_.emissionPoint());
    int actual = expression(true, false);
    // With ("a", "b", 5) the text "b" arrives while "a" waits for its value: "a" is completed with
    // 0, "b" is read again as a name, and 5 becomes its value.
    if (namePending && actual != TYPE_INT) {
      // Not a value: complete the pending pair with no value first, then
      // read the argument again as the next name, so that its code runs
      // after the call and its reference is not lost.
      area_.truncate(valueStart.at);
      pushNoValue();
      callPair();
      namePending = false;
      scanner_.rewind(before);
      actual = expression(true, false);
    }
    if (!namePending) {
      // k counts arguments, not pairs. An empty list fails here as well, since an empty operand
      // has type 0.
      if (actual != TYPE_STR) argumentTypeError(name.data(), k, TYPE_STR);
      int sbLoad = lastSbLoad_;
      area_.emit({Op::GETPTR, Op::PUSH, Reg::AX});
      if (sbLoad >= 0) sbReferences_.push_back(sbLoad);
      namePending = true;
    } else {
      area_.emit({Op::PUSH, Reg::AX});
      callPair();
      namePending = false;
    }
    if (!scanner_.accept(",")) break;
  }
  // A name at the end of the list has no value after it and gets 0.
  if (namePending) {
    pushNoValue();
    callPair();
  }
  scanner_.expect(')');
  // Emitted once after the last pair, without arguments; the value of the whole expression is what
  // this call leaves in AX.
  area_.emit({Op::CALL, kTableDrawFldSet, 0, result});
  return registerEntry(Reg::AX, operandType(entry));
}
