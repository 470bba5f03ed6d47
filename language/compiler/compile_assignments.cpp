// Assignments and compound assignments with the write checks on their
// destination: record pointers, key, link and index fields, other records.
// Exercised by tests/language/compiler/compiler_test.cpp.
#include "core/messages.h"
#include "core/value_type.h"
#include "language/code/compile_error.h"
#include "language/compiler/compiler.h"
#include "storage/tables/record_field_flags.h"

namespace {

bool isFormObject(int type) { return type >= TYPE_OBJECT && type <= 109; }

// The object assignment of a type onto itself, or 0.
int32_t sameTypeAssignment(int type) {
  // Only types with an object assignment of their own are listed; plain values are moved by
  // emitMove and do not come here.
  switch (type) {
    case TYPE_STRS:
      return Op::ASSIGN_STRS_2_STRS;
    case TYPE_INTS:
      return Op::ASSIGN_INTS_2_INTS;
    case TYPE_DOUBLES:
      return Op::ASSIGN_DOUBS_2_DOUBS;
    case TYPE_CIMAGE:
      return Op::ASSIGN_BMP_2_BMP;
    case TYPE_CIMAGES:
      return Op::ASSIGN_BMPS_2_BMPS;
    case TYPE_FILE:
      return Op::ASSIGN_FILE_2_FILE;
    default:
      return 0;
  }
}

}  // namespace

// The right side is popped but the left is only peeked, so the destination stays on the token
// stack as the operand that stands for the finished assignment. Both the kind of the right side
// and the destination's write permission are checked before any code is emitted.
void cCompiler::putAssign(cTokenStack& ts, int32_t op) {
  Token right = ts.pop();
  Token* left = ts.peek();
  if (!left) compileFail(kMsgErrorPutAssign);
  // A register operand may only be AX or the text accumulator. The conversions below load SI, and
  // DI for 8-byte values, and count on the right side not being there.
  if (right.kind == TOK_SAVED ||
      (right.kind == TOK_REGISTER && right.offset != Reg::AX && right.offset != Reg::SB))
    compileFail(kMsgErrorPutAssign);
  checkWritable(*left);
  // Compound token codes 0 to 4 have the same order as the arithmetic opcodes, so adding the base
  // turns "-=" (1) into the int subtraction. assignCompound then shifts it to the destination's
  // kind.
  if (op == OP_ASSIGN)
    assignPlain(*left, right);
  else
    assignCompound(op + OP_PLUS, *left, right);
  ts.truth = false;
}

// Returns only when the destination may be written; each refusal ends in compileFail. The order of
// the tests decides which message a destination with several obstacles gets.
void cCompiler::checkWritable(const Token& left) const {
  uint16_t flags = static_cast<uint16_t>(left.flags);
  switch (left.kind) {
    case TOK_RECPOS:
      if (left.value != POS_CUR) compileFail(kMsgReadOnlyRecordPointer);
      break;
    case TOK_FIELD:
      // The key test comes first, so a key field of another record is reported as a key. With
      // COMPILE_KEY_WRITES it passes this test but is still refused below unless it belongs to the
      // current record.
      if ((flags & FLD_PRIMARY) && !(flags_ & COMPILE_KEY_WRITES)) compileFail(kMsgPrimaryKeyReadOnly);
      if (left.value != POS_CUR) compileFail(kMsgReadOnlyData);
      break;
    case TOK_PARENTFIELD:
      // COMPILE_KEY_WRITES has no effect here: key, link and index fields of a parent stay
      // read-only under every flag.
      if (flags & FLD_PRIMARY) compileFail(kMsgParentPrimaryKeyReadOnly);
      if (flags & FLD_LINK) compileFail(kMsgParentLinkFieldReadOnly);
      if (flags & FLD_INDEX) compileFail(kMsgParentIndexFieldReadOnly);
      break;
    case TOK_GLOBAL:
    case TOK_LOCAL:
    case TOK_STACKVAR:
    case TOK_TEMPVAR:
      break;
    // Whatever is not a storage place ends here, such as a value in a register; the message
    // depends on whether it is a text.
    default:
      compileFail(left.type == TYPE_STR ? kMsgCannotAssign : kMsgCannotCompute);
  }
}

// SB <- the text R, unless it already is there.
void cCompiler::intoSB(const Token& right) {
  if (isInSB(right)) return;
  // The accumulator is claimed before WRITESB replaces its contents.
  claimSB();
  emitValue(Op::WRITESB, wordsOf(right));
}

// The cases run from direct to converted: equal value types are moved, texts and objects use their
// own instructions, and what remains goes through SI. The order matters, because the last case
// treats both sides as values that fit the registers.
void cCompiler::assignPlain(const Token& left, const Token& right) {
  int lt = static_cast<int>(left.type);
  int rt = static_cast<int>(right.type);
  OperandWords l = wordsOf(left);
  OperandWords r = wordsOf(right);
  if (lt == rt && (lt == TYPE_INT || lt == TYPE_DATE || lt == TYPE_TIME || lt == TYPE_DOUBLE || lt == TYPE_BOOL ||
                   lt == TYPE_BIGINT || lt == TYPE_TIMESTAMP)) {
    emitMove(lt, l, r);
    return;
  }
  if (lt == TYPE_STR && (rt == TYPE_STR || rt == TYPE_TEXT)) {
    // A text already in the accumulator is the implied source of READSB, so only the destination
    // is emitted.
    if (right.kind == TOK_REGISTER && right.offset == Reg::SB)
      emitValue(Op::READSB, l);
    else
      emitValue(Op::MOVSTR, l, r);
    return;
  }
  if (lt == TYPE_STR && rt == TYPE_CSTRING) {
    emitValue(Op::ASSIGN_STRING_2_STR, l, r);
    return;
  }
  // 0 can mean "none" because the object assignments are numbered from 272 up.
  if (lt == rt && sameTypeAssignment(lt)) {
    emitValue(sameTypeAssignment(lt), l, r);
    return;
  }
  if ((lt == TYPE_FILE || isFormObject(lt)) && rt == TYPE_STR) {
    // Both instructions below name only the destination; the text has to be in the accumulator by
    // then.
    intoSB(right);
    emitValue(lt == TYPE_FILE ? Op::ASSIGN_STR_2_FILE : Op::ASSIGN_STR_2_OBJ, l);
    return;
  }
  if (rt == TYPE_BOOL && (lt == TYPE_INT || lt == TYPE_BIGINT)) {
    // MOVB writes a single byte, so SI is cleared first or its other three bytes would keep old
    // contents. An 8-byte destination reads SI and DI together, as DI follows at offset 28, so DI
    // is cleared too.
    emitValue(Op::XOR, kSI, kSI);
    if (lt == TYPE_BIGINT) emitValue(Op::XOR, kDI, kDI);
    emitValue(Op::MOVB, kSI, r);
    emitMove(lt, l, kSI);
    return;
  }
  // The call with false comes before the value is loaded and only its answer counts. A pair
  // without a conversion thus fails before any move is emitted.
  if (!emitConvertSI(rt, lt, false)) typeMismatch(left, right);
  emitMove(rt, kSI, r);
  emitConvertSI(rt, lt);
  emitMove(lt, l, kSI);
}

void cCompiler::assignCompound(int32_t op, const Token& left, const Token& right) {
  int lt = static_cast<int>(left.type);
  int rt = static_cast<int>(right.type);
  OperandWords l = wordsOf(left);
  OperandWords r = wordsOf(right);
  auto isVariable = [](const Token& e) { return e.kind == TOK_STACKVAR || e.kind == TOK_TEMPVAR; };
  // Equal arithmetic types work directly on the destination. The offset picks the opcode of the
  // kind: MULTI 226 becomes 242 for 8-byte integers and 258 for reals.
  if (lt == rt && (lt == TYPE_INT || lt == TYPE_DOUBLE || lt == TYPE_BIGINT)) {
    emitValue(op + (lt == TYPE_DOUBLE ? Op::kRealOffset : lt == TYPE_BIGINT ? Op::kBigOffset : 0), l, r);
    return;
  }
  // Of the texts only "+=" exists, and a string object or file is accepted as its right side only
  // from a stack or temporary variable.
  if (lt == TYPE_STR && (rt == TYPE_STR || ((rt == TYPE_CSTRING || rt == TYPE_FILE) && isVariable(right)))) {
    if (op != Op::PLUS) compileFail(kMsgCannotCompute);
    emitValue(rt == TYPE_STR ? Op::PLUSSTR : rt == TYPE_CSTRING ? Op::ADD_STRING_TO_STR : Op::ADD_FILE_TO_STR, l, r);
    return;
  }
  if ((lt == TYPE_DATE || lt == TYPE_TIME) && rt == TYPE_INT) {
    // Dates and times are not added to in their stored form: the value is turned into a number in
    // SI, changed by the int operand, turned back and stored.
    emitValue(Op::MOV, kSI, l);
    area_.emit(lt == TYPE_DATE ? Op::DATETOLONG : Op::TIMETOLONG);
    emitValue(op, kSI, r);
    area_.emit(lt == TYPE_DATE ? Op::LONG2DATE : Op::LONG2TIME);
    emitValue(Op::MOV, l, kSI);
    return;
  }
  // The value converted to the destination's arithmetic type in SI.
  int work = lt == TYPE_SHORT ? TYPE_INT : lt;
  int32_t code = op + (lt == TYPE_DOUBLE ? Op::kRealOffset : lt == TYPE_BIGINT ? Op::kBigOffset : 0);
  if (rt == TYPE_BOOL && (lt == TYPE_INT || lt == TYPE_BIGINT)) {
    emitValue(Op::XOR, kSI, kSI);
    if (lt == TYPE_BIGINT) emitValue(Op::XOR, kDI, kDI);
    emitValue(Op::MOVB, kSI, r);
    emitValue(code, l, kSI);
    return;
  }
  // This switch is the only check of the type pair, since the answer of emitConvertSI below is not
  // looked at. A pair added here needs a conversion there.
  bool allowed = false;
  switch (lt) {
    case TYPE_SHORT:
      allowed = rt == TYPE_INT || rt == TYPE_DOUBLE || rt == TYPE_BIGINT;
      break;
    case TYPE_INT:
      allowed = rt == TYPE_SHORT || rt == TYPE_DOUBLE || rt == TYPE_DATE || rt == TYPE_TIME || rt == TYPE_BIGINT;
      break;
    case TYPE_DOUBLE:
      allowed = rt == TYPE_INT || rt == TYPE_BIGINT;
      break;
    case TYPE_BIGINT:
      allowed = rt == TYPE_SHORT || rt == TYPE_INT || rt == TYPE_DOUBLE;
      break;
    default:
      break;
  }
  if (!allowed) typeMismatch(left, right);
  emitMove(rt, kSI, r);
  // The right side is converted to the destination's type, not the wider of the two: an int
  // destination with a real right side computes in int, so 7 *= 2.5 does not multiply by 2.5.
  if (rt != work) emitConvertSI(rt, work);
  if (lt == TYPE_SHORT) area_.emit(Op::CLEARHIWORD);
  emitValue(code, l, kSI);
}

// Blames a side that is no value type by its own text, the left one first; only two value types
// give the message that names both types.
void cCompiler::typeMismatch(const Token& left, const Token& right) const {
  int lt = static_cast<int>(left.type);
  int rt = static_cast<int>(right.type);
  if (!isValueType(lt)) compileFail(cString(kMsgTypeOfHead) + left.text + kMsgIsInvalidTail);
  if (!isValueType(rt)) compileFail(cString(kMsgTypeOfHead) + right.text + kMsgIsInvalidTail);
  compileFail(cString("'") + typeDisplayName(lt) + kMsgTypeCannotTakeHead + typeDisplayName(rt) +
              kMsgTypeCannotTakeTail);
}
