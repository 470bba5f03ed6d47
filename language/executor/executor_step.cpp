// One instruction by the general rules: its operand words read at ip and
// resolved one by one (fields, parents, globals, the accumulator, sizes
// checked), the destination marked before the source is resolved. The
// decoded loop sends here every instruction it cannot run on operands
// resolved in advance; both run the bodies of instruction_bodies.h.
// Exercised by tests/language/executor/executor_test.cpp.
#include <cstring>

#include "core/file_name.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "core/value_arrays.h"
#include "core/value_type.h"
#include "language/code/compiled_code.h"
#include "language/code/instruction_bodies.h"
#include "language/code/instruction_set.h"
#include "language/executor/executor.h"
#include "language/code/executor_values.h"
#include "language/variables/var_objects.h"

namespace {

// The name text of a form-object or text-object handle.
cString* objectText(uint32_t handle) {
  // A text handle is tried first, then the object types from TYPE_OBJECT to TYPE_FORM one by one.
  // The result points at the object's own name, so setting it renames the object; null means that
  // no type matched.
  if (void* text = varObjectGet(handle, TYPE_CSTRING)) return static_cast<cString*>(text);
  for (unsigned short type = TYPE_OBJECT; type <= TYPE_FORM; ++type)
    if (void* ref = varObjectGet(handle, type)) return &static_cast<cObjectRef*>(ref)->name;
  return nullptr;
}

const char* orEmpty(const char* text) { return text ? text : ""; }

// MOV and XOR fall to the default of 4 bytes, so an opcode added to that case in runGeneral with
// another width needs its own line here.
uint32_t widthOfMove(int32_t opcode) {
  switch (opcode) {
    case Op::MOVB: return 1;
    case Op::MOV64: case Op::MOVD: return 8;
    default: return 4;
  }
}

}  // namespace

// The helpers of the general form that reach the executor's state.
struct __attribute__((visibility("hidden"))) cExecutorLoop {
  cExecutor& ex;

  // {d} resolved with its size and variable, and marked.
  struct Destination {
    // Used by store only when the text goes in by the fixed-width rule, together with width.
    void* address;
    uint32_t width;
    // Stays null unless setNextP finds a variable behind the operand; store then writes at
    // address.
    cVar* variable;
  };
  // Must run before the source is resolved: the destination's words come first at ip, and
  // resolving the source overwrites what the executor remembers of the last operand. The returned
  // struct keeps address, width and variable past that.
  Destination destination() {
    uint32_t segment = ex.nextWord();
    uint32_t offset = ex.nextWord();
    Destination d{nullptr, 0, nullptr};
    d.address = ex.setNextP(segment, offset, 0, &d.width, &d.variable);
    ex.markWritten();
    return d;
  }

  // Stores (or appends) a text by the store rules: a text or object
  // variable takes it by its own assignment; a variable of a plain value (a
  // number, a date, a record) keeps its block and takes the text by the
  // fixed-width rule over that block, as every other destination does.
  void store(const Destination& d, const char* text, bool append) {
    cVar* variable = d.variable;
    uint32_t width = d.width;
    if (variable && !cVar::isTextType(variable->type()) && !isObjectType(variable->type())) {
      width = variable->dataSize();
      variable = nullptr;
    }
    if (variable) {
      // Only a text variable can be appended to in place; an object variable gets the joined text
      // as one new assignment.
      if (append && cVar::isTextType(variable->type())) {
        variable->appendText(orEmpty(text), static_cast<unsigned>(strLen(text)));
      } else if (append) {
        cString joined = cString(static_cast<const char*>(variable->dataPtr())) + orEmpty(text);
        variable->setData(orEmpty(joined.data()));
      } else {
        // A null text is passed on as null here, while the appending branches turn it into an
        // empty text.
        variable->setData(text);
      }
      return;
    }
    char* field = static_cast<char*>(d.address);
    if (append)
      appendFixedText(field, width, text);
    else
      storeFixedText(field, width, text);
  }

  // Two statements on purpose: operand sets lastBytes_, and within a single call the order in
  // which C++ evaluates arguments is not fixed, so the bound could be that of the operand before.
  const char* sourceText() {
    const void* found = ex.operand(1);
    return ex.boundedText(found, ex.lastBytes_);
  }

  // The operand holds a 4-byte handle, not characters. A handle that names no cString ends in a
  // run error, so callers may dereference the result without a test.
  cString* sourceString() {
    uint32_t handle = static_cast<uint32_t>(body::load<int32_t>(ex.valueOperand(1, 4)));
    cString* text = static_cast<cString*>(varObjectGet(handle, TYPE_CSTRING));
    if (!text) ex.runtimeError(kMsgRunErrorNullDataPointerInSetNextP);
    return text;
  }

  cFileName* fileName(uint32_t handle) {
    cFileName* name = static_cast<cFileName*>(varObjectGet(handle, TYPE_FILE));
    if (!name) ex.runtimeError(kMsgRunErrorNullDataPointerInSetNextP);
    return name;
  }
  // Both callers copy the returned text into a cString at once, before they store anything.
  const char* sourceFileName() {
    return *fileName(static_cast<uint32_t>(body::load<int32_t>(ex.valueOperand(1, 4))));
  }

  // Copies the content from one object to the other; the two handles stay as they are. T must be
  // the class kept under type, because the cast from the looked-up pointer is unchecked.
  template <class T>
  void assignObject(unsigned short type) {
    void* d = ex.valueOperand(0, 4);
    ex.markWritten();
    void* s = ex.valueOperand(1, 4);
    T* to = static_cast<T*>(varObjectGet(static_cast<uint32_t>(body::load<int32_t>(d)), type));
    T* from = static_cast<T*>(varObjectGet(static_cast<uint32_t>(body::load<int32_t>(s)), type));
    if (!to || !from) ex.runtimeError(kMsgRunErrorNullDataPointerInSetNextP);
    // An object assigned to itself is left alone, so T's assignment need not cope with that case.
    if (to != from) *to = *from;
  }

  // {d} = f({d}, {s}) on values of type T; arithmetic marks {d} before {s}
  // is resolved, comparisons do not mark.
  template <class T>
  void arithmetic(int op) {
    // {d} is the left operand and also receives the result. The operand width follows from T: 4
    // bytes for int32_t, 8 for int64_t and double.
    void* d = ex.valueOperand(0, sizeof(T));
    ex.markWritten();
    const void* s = ex.valueOperand(1, sizeof(T));
    body::arithmeticAt<T>(op, d, s);
  }
  template <class T>
  void compare(int index) {
    // compareAt is given no register, so its result replaces the left operand at {d}, in the width
    // of T.
    void* d = ex.valueOperand(0, sizeof(T));
    const void* s = ex.valueOperand(1, sizeof(T));
    body::compareAt<T>(index, d, s);
  }
};

// On entry ip_ must stand just past the opcode word. Each case takes its own operand words and
// leaves ip_ at the instruction to go on with, which is how the decoded loop tells a jump from
// plain progress.
void cExecutor::runGeneral(int32_t opcode) {
  cExecutorLoop loop{*this};
  switch (opcode) {
    case Op::DEND:
      break;
    // The label's single operand word is skipped, not used.
    case Op::LABEL:
      ip_ += 4;
      break;
    case Op::JMP:
      // Jump words are byte offsets from the start of the code, not from ip_: a word of 40 goes on
      // at code word 10.
      ip_ = codeBase_ + static_cast<uint32_t>(readWordLE(ip_));
      break;
    case Op::JZ:
    case Op::JNZ: {
      bool zero = reg32(Reg::AX) == 0;
      conditionResult_ = zero ? 0 : 1;
      // With AX 0, zero is true, so JZ jumps and JNZ steps over its target word; with AX 5 it is
      // the other way round. conditionResult_ is recorded whether or not the jump is taken.
      if ((opcode == Op::JZ) == zero)
        ip_ = codeBase_ + static_cast<uint32_t>(readWordLE(ip_));
      else
        ip_ += 4;
      break;
    }
    case Op::TEST:
      setReg32(Reg::AX, body::test(reg32(Reg::AX)));
      break;
    case Op::TESTBIG:
      // Reads the 64-bit value that starts at AX but writes only 32 bits back, as the conditional
      // jumps look at no more than that.
      setReg32(Reg::AX, body::test(reg64(Reg::AX)));
      break;
    case Op::TESTD:
      setReg32(Reg::AX, body::test(regReal(Reg::AX)));
      break;
    case Op::TESTS:
    case Op::SNOT: {
      // AX and BX hold a segment and an offset, as SETPTR leaves them. Only the first byte is
      // looked at: a text is filled when it does not start with its terminator.
      const void* found = setNextP(static_cast<uint32_t>(reg32(Reg::AX)), static_cast<uint32_t>(reg32(Reg::BX)), 1);
      bool filled = boundedText(found, lastBytes_)[0] != 0;
      setReg32(Reg::AX, opcode == Op::TESTS ? filled : !filled);
      break;
    }
    case Op::TESTSTRING:
    case Op::STRING_NOT: {
      cString* text = static_cast<cString*>(varObjectGet(static_cast<uint32_t>(reg32(Reg::AX)), TYPE_CSTRING));
      // A handle that names no string counts as empty here, while the instructions that read a
      // string operand raise a run error for it.
      bool filled = text && text->length() > 0;
      setReg32(Reg::AX, opcode == Op::TESTSTRING ? filled : !filled);
      break;
    }
    case Op::PUSH:
    case Op::POP: {
      uint32_t r = nextWord();
      void* at = registerAddress(r, 1, nullptr);
      // The operand is a single register number. SB is refused by number, whatever address
      // registerAddress gives for it.
      if (!at || r == static_cast<uint32_t>(Reg::SB)) runtimeError(kMsgRunErrorNullDataPointerInSetNextP);
      if (opcode == Op::PUSH)
        pushWord(at);
      else
        popWord(at);
      break;
    }
    case Op::STKON:
    case Op::STKOFF:
      shiftStack(opcode == Op::STKON, static_cast<int32_t>(nextWord()));
      break;
    case Op::DECLARE_SVAR:
    case Op::DECLARE_TVAR:
      declareVariable(opcode == Op::DECLARE_SVAR, nextWord());
      break;
    case Op::REMOVE_SVAR:
    case Op::REMOVE_TVAR:
      removeVariables(opcode == Op::REMOVE_SVAR, nextWord());
      break;
    case Op::CALLDLL:
    case Op::CALL:
      callBuiltin(opcode);
      afterCall();
      break;
    case Op::MOV:
    case Op::MOV64:
    case Op::MOVD:
    case Op::MOVB:
    case Op::XOR: {
      uint32_t width = widthOfMove(opcode);
      void* d = valueOperand(0, width);
      markWritten();
      const void* s = valueOperand(1, width);
      if (opcode == Op::XOR)
        body::store<int32_t>(d, body::load<int32_t>(d) ^ body::load<int32_t>(s));
      else
        body::move(d, s, width);
      break;
    }
    case Op::MOVOFF: {
      void* d = valueOperand(0, 4);
      // The source is resolved last, so lastBytes_ describes it and not the destination. What is
      // stored is a 32-bit handle for the address, with that size attached.
      void* s = operand(1);
      body::store<int32_t>(d, static_cast<int32_t>(addressHandle(s, lastBytes_)));
      break;
    }
    case Op::SET: {
      void* d = valueOperand(0, 4);
      markWritten();
      // The literal follows the destination's words in the code, so it can be read only after
      // valueOperand has taken those.
      body::store<int32_t>(d, static_cast<int32_t>(nextWord()));
      break;
    }
    case Op::GETPTR:
      takeReference(static_cast<uint32_t>(reg32(Reg::AX)), static_cast<uint32_t>(reg32(Reg::BX)));
      break;
    case Op::SETPTR: {
      int32_t segment = static_cast<int32_t>(nextWord());
      int32_t offset = static_cast<int32_t>(nextWord());
      setReg32(Reg::AX, segment);
      setReg32(Reg::BX, offset);
      break;
    }
    case Op::MOVSTR:
    case Op::PLUSSTR: {
      cExecutorLoop::Destination d = loop.destination();
      loop.store(d, loop.sourceText(), opcode == Op::PLUSSTR);
      break;
    }
    case Op::READSB: {
      cExecutorLoop::Destination d = loop.destination();
      loop.store(d, sb_.c_str(), false);
      break;
    }
    case Op::WRITESB:
    case Op::ADDSB: {
      const char* text = loop.sourceText();
      setSb(text, std::strlen(text), opcode == Op::ADDSB);
      break;
    }
    case Op::ASSIGN_STRING_2_STR:
    case Op::ADD_STRING_TO_STR: {
      cExecutorLoop::Destination d = loop.destination();
      // A copy, because source and destination may be the same string: appending a string to
      // itself must not read from text that the append is changing.
      cString text = *loop.sourceString();
      loop.store(d, text.data(), opcode == Op::ADD_STRING_TO_STR);
      break;
    }
    case Op::ADD_FILE_TO_STR: {
      cExecutorLoop::Destination d = loop.destination();
      cString text(loop.sourceFileName());
      loop.store(d, text.data(), true);
      break;
    }
    case Op::MOV_STRING_TO_SB:
    case Op::ADD_STRING_TO_SB:
    case Op::MOV_FILE_TO_SB:
    case Op::ADD_FILE_TO_SB: {
      bool file = opcode == Op::MOV_FILE_TO_SB || opcode == Op::ADD_FILE_TO_SB;
      cString text = file ? cString(loop.sourceFileName()) : *loop.sourceString();
      // These take the text as it is: no cut of a trailing lead byte.
      if (opcode == Op::MOV_STRING_TO_SB || opcode == Op::MOV_FILE_TO_SB) sb_.clear();
      sb_.append(orEmpty(text.data()));
      // The buffer was changed without setSb, so the stamp returns to the value it has after a
      // restart.
      sbStamp_ = 0;
      break;
    }
    case Op::ASSIGN_STR_2_OBJ: {
      void* d = valueOperand(0, 4);
      markWritten();
      cString* text = objectText(static_cast<uint32_t>(body::load<int32_t>(d)));
      if (!text) runtimeError(kMsgRunErrorNullDataPointerInSetNextP);
      // An empty buffer is assigned as null, not as an empty text.
      text->set(sb_.empty() ? nullptr : sb_.c_str());
      break;
    }
    case Op::ASSIGN_STR_2_FILE: {
      void* d = valueOperand(0, 4);
      markWritten();
      cFileName* name = loop.fileName(static_cast<uint32_t>(body::load<int32_t>(d)));
      *name = cString(sb_.empty() ? nullptr : sb_.c_str());
      // Comes after the assignment, so that it works on the name just stored.
      name->parseAlias();
      break;
    }
    case Op::PSTRING2PSTR: {
      cString* text = static_cast<cString*>(varObjectGet(static_cast<uint32_t>(reg32(Reg::SI)), TYPE_CSTRING));
      // SI goes from a string's handle to a handle for its characters. An unknown string gives the
      // handle of a null address, whereas PFILE2PSTR raises a run error for an unknown file.
      setReg32(Reg::SI, static_cast<int32_t>(addressHandle(text ? text->data() : nullptr)));
      break;
    }
    case Op::PFILE2PSTR: {
      cFileName* name = loop.fileName(static_cast<uint32_t>(reg32(Reg::SI)));
      const char* text = *name;
      setReg32(Reg::SI, static_cast<int32_t>(addressHandle(text ? text : "")));
      break;
    }
    case Op::ASSIGN_STRS_2_STRS:
      loop.assignObject<cArrayStr>(TYPE_STRS);
      break;
    case Op::ASSIGN_INTS_2_INTS:
      loop.assignObject<cArrayBigInt>(TYPE_INTS);
      break;
    case Op::ASSIGN_DOUBS_2_DOUBS:
      loop.assignObject<cArrayDouble>(TYPE_DOUBLES);
      break;
    case Op::ASSIGN_FILE_2_FILE:
      loop.assignObject<cFileName>(TYPE_FILE);
      break;
    case Op::ASSIGN_BMP_2_BMP:
      loop.assignObject<cImage>(TYPE_CIMAGE);
      break;
    case Op::ASSIGN_BMPS_2_BMPS:
      loop.assignObject<cArrayImage>(TYPE_CIMAGES);
      break;
    case Op::NOT:
    case Op::UPLUS:
    case Op::UMINUS:
      // The operation is the distance from the first opcode of the group, here and in the groups
      // below. Those opcodes must therefore stay consecutive and in the order the bodies expect.
      // The empty value is passed along so that the body can recognise it.
      setReg32(Reg::AX, body::unary(opcode - Op::NOT, reg32(Reg::AX), QO_EMPTY_INT));
      break;
    case Op::BIGNOT:
    case Op::UBIGPLUS:
    case Op::UBIGMINUS:
      setReg64(Reg::AX, body::unary(opcode - Op::BIGNOT, reg64(Reg::AX), QO_EMPTY_BIGINT));
      break;
    case Op::DNOT:
    case Op::UDPLUS:
    case Op::UDMINUS:
      setRegReal(Reg::AX, body::unary(opcode - Op::DNOT, regReal(Reg::AX), QO_EMPTY_DOUBLE));
      break;
    case Op::CLEARHIWORD: case Op::LONG2DOUB: case Op::DOUB2LONG: case Op::DATETOLONG: case Op::LONG2DATE:
    case Op::TIMETOLONG: case Op::LONG2TIME: case Op::LONGTOBOOL: case Op::BIGINT2LONG: case Op::LONG2BIGINT:
    case Op::BIGINT2DOUB: case Op::DOUB2BIGINT: case Op::TIMESTAMP2DATE: case Op::TIMESTAMP2TIME:
      // The decoded loop shares this function but converts LONG2DOUB by itself, so a change to
      // that conversion belongs in both places.
      convertRegister(opcode);
      break;
    case Op::EQ: case Op::LS: case Op::GR: case Op::LE: case Op::GE: case Op::NE:
      loop.compare<int32_t>(opcode - Op::EQ);
      break;
    case Op::BIGEQ: case Op::BIGLS: case Op::BIGGR: case Op::BIGLE: case Op::BIGGE: case Op::BIGNE:
      loop.compare<int64_t>(opcode - Op::BIGEQ);
      break;
    case Op::DEQ: case Op::DLS: case Op::DGR: case Op::DLE: case Op::DGE: case Op::DNE:
      loop.compare<double>(opcode - Op::DEQ);
      break;
    case Op::SEQ: case Op::SLS: case Op::SGR: case Op::SLE: case Op::SGE: case Op::SNE: {
      const void* d = valueOperand(0, 4);
      const void* s = valueOperand(1, 4);
      const char* left = text(static_cast<uint32_t>(body::load<int32_t>(d)));
      int r = strCompare(left, text(static_cast<uint32_t>(body::load<int32_t>(s))));
      // SNE leaves strCompare's own result in AX, zero for equal texts and otherwise not
      // necessarily 1; the other five go through compareResult. Unlike the numeric compares, the
      // result goes to AX and not to the left operand.
      setReg32(Reg::AX, opcode == Op::SNE ? r : compareResult(opcode - Op::SEQ, r));
      break;
    }
    case Op::PLUS: case Op::MINUS: case Op::MULTI: case Op::DIVID: case Op::MOD:
      loop.arithmetic<int32_t>(opcode - Op::PLUS);
      break;
    case Op::BIGPLUS: case Op::BIGMINUS: case Op::BIGMULTI: case Op::BIGDIVID: case Op::BIGMOD:
      loop.arithmetic<int64_t>(opcode - Op::BIGPLUS);
      break;
    case Op::DPLUS: case Op::DMINUS: case Op::DMULTI: case Op::DDIVID: case Op::DMOD:
      loop.arithmetic<double>(opcode - Op::DPLUS);
      break;
    default:
      runtimeError(kMsgUnknownCommandInExecute);
  }
  // Staged values reach their fields first, so that a parent record flushed next already holds
  // them. A run error skips this point, which is why execute clears the first stage before it
  // starts.
  if (stages_[0].field) commitStages();
  if (parentDirtyCount_ > 0) flushParents();
}

void cExecutor::convertRegister(int32_t opcode) {
  switch (opcode) {
    case Op::CLEARHIWORD:
      // Keeps the low 16 bits: 0x12345678 becomes 0x5678.
      setReg32(Reg::SI, reg32(Reg::SI) & 0xFFFF);
      break;
    case Op::LONG2DOUB:
      // The empty integer becomes the empty real instead of being converted as a number.
      setRegReal(Reg::SI, body::widen(reg32(Reg::SI), QO_EMPTY_INT, QO_EMPTY_DOUBLE));
      break;
    case Op::DOUB2LONG:
      setReg32(Reg::SI, realToInt(regReal(Reg::SI), rounding_));
      break;
    case Op::DATETOLONG:
    case Op::LONG2DATE:
    case Op::TIMETOLONG:
    case Op::LONG2TIME: {
      // Indexed by the distance from DATETOLONG, so the entries must keep the order of the four
      // opcodes: LONG2TIME, the fourth, picks secondsToTime.
      static int32_t (*const kConversions[])(int32_t) = {dateToDayNumber, dayNumberToDate, timeToSeconds,
                                                          secondsToTime};
      setReg32(Reg::SI, kConversions[opcode - Op::DATETOLONG](reg32(Reg::SI)));
      break;
    }
    case Op::LONGTOBOOL:
      setReg32(Reg::SI, reg32(Reg::SI) != 0);
      break;
    case Op::BIGINT2LONG: {
      int64_t v = reg64(Reg::SI);
      // A value outside the range becomes empty instead of being cut: 2147483648 gives
      // QO_EMPTY_INT. The lower bound leaves out -2147483648. DI, the upper half of the 64-bit
      // value, is cleared afterwards.
      setReg32(Reg::SI, v >= -2147483647LL && v <= 2147483647LL ? static_cast<int32_t>(v) : QO_EMPTY_INT);
      setReg32(Reg::DI, 0);
      break;
    }
    case Op::LONG2BIGINT:
      setReg64(Reg::SI, body::widen(reg32(Reg::SI), QO_EMPTY_INT, QO_EMPTY_BIGINT));
      break;
    case Op::BIGINT2DOUB:
      setRegReal(Reg::SI, body::widen(reg64(Reg::SI), QO_EMPTY_BIGINT, QO_EMPTY_DOUBLE));
      break;
    case Op::DOUB2BIGINT:
      setReg64(Reg::SI, realToBigInt(regReal(Reg::SI), rounding_));
      break;
    case Op::TIMESTAMP2DATE:
    case Op::TIMESTAMP2TIME: {
      int64_t v = reg64(Reg::SI);
      int32_t part = QO_EMPTY_INT;
      // The date is the part above the last six decimal digits and the time is those six:
      // 20300102030405 splits into 20300102 and 30405. An empty timestamp gives an empty integer
      // for both.
      if (v != QO_EMPTY_TIMESTAMP) part = static_cast<int32_t>(opcode == Op::TIMESTAMP2DATE ? v / 1000000 : v % 1000000);
      setReg32(Reg::SI, part);
      break;
    }
    default:
      runtimeError(kMsgUnknownCommandInExecute);
  }
}

void cExecutor::shiftStack(bool up, int32_t count) {
  // Computed in 64 bits so that no count can overflow before the checks. With sp_ at 8, going down
  // by 12 gives -4 and a stack error, and sp_ keeps its value. Only the top moves; the bytes are
  // not touched.
  int64_t top = static_cast<int64_t>(sp_) + (up ? count : -static_cast<int64_t>(count));
  if (top > kValueStackBytes) runtimeError(kMsgStackOverflow);
  if (top < 0) runtimeError(kMsgStackError);
  sp_ = static_cast<int32_t>(top);
}

void cExecutor::declareVariable(bool stack, uint32_t type) {
  cVarList& list = stack ? stackVars_ : tempVars_;
  // A temporary set aside by removeVariables may serve again, which saves the allocation; it then
  // stands last in the list, so only its slot is refreshed.
  if (!stack && reuseTemporary(static_cast<unsigned short>(type & 0xFFFF))) {
    variablesChanged(list, list.count() - 1);
    return;
  }
  cVar* var = list.append();
  var->setType(static_cast<unsigned short>(type & 0xFFFF));
  if (!var->allocTable(table_)) {
    // The entry has to go before the error is raised, or the list would keep a variable without a
    // block.
    list.remove(list.count() - 1);
    runtimeError(kMsgStackVariablePushError);
  }
  variablesChanged(list, list.count() - 1);
}

void cExecutor::removeVariables(bool stack, uint32_t count) {
  cVarList& list = stack ? stackVars_ : tempVars_;
  // Checked before anything is removed, so a count that is too large leaves the list whole. The
  // comparison is unsigned, so a negative word is too large as well.
  if (count > static_cast<uint32_t>(list.count())) runtimeError(kMsgStackVariablePopError);
  for (uint32_t i = 0; i < count; ++i) {
    if (stack)
      list.remove(list.count() - 1);
    else
      spareLastTemporary();
  }
  // Refreshing from the new count empties the slots of the removed variables: with 5 variables and
  // 2 removed, slots 3 and 4 become null.
  variablesChanged(list, list.count());
}

void cExecutor::takeReference(uint32_t segment, uint32_t offset) {
  // A whole stack or temporary variable (nearly every argument passed by
  // reference) is its block, as setNextP would find it after its search.
  cVar* var = nullptr;
  // The low half of the offset is the variable's index; anything in the upper half means more than
  // the whole variable. Offset 0x00000002 can take the short way, 0x00010002 goes through
  // setNextP.
  if ((segment == SEG_STACKVAR || segment == SEG_TEMPVAR) && (offset >> 16) == 0)
    var = (segment == SEG_STACKVAR ? stackVars_ : tempVars_).get(static_cast<int>(offset));
  void* found;
  if (var && var->dataPtr()) {
    // Set by hand because setNextP, which is skipped here, would have left them for the code that
    // follows; addressHandle needs the size below.
    lastSegment_ = segment;
    lastBytes_ = var->blockBytes();
    found = var->dataPtr();
  } else {
    // Also reached for an index that the list does not hold or a variable without a block, so
    // setNextP decides what happens then.
    found = setNextP(segment, offset, 1);
  }
  setReg32(Reg::AX, static_cast<int32_t>(addressHandle(found, lastBytes_)));
}

// A built-in may have given a variable another block, or moved the record
// positions.
void cExecutor::afterCall() {
  // Both lists are refreshed under one test, because variablesChanged brings slotsSeen_ up to
  // date: a second test before the temporaries would find nothing changed.
  if (cVar::blockChanges() != slotsSeen_) {
    variablesChanged(stackVars_, 0);
    variablesChanged(tempVars_, 0);
  }
  positionsTouched_ = true;
}
