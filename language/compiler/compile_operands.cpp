// Operands of compiled expressions: their value-operand words, loading
// into registers, saving on the value stack, constants and the conversions
// that work on SI.
// Exercised by tests/language/compiler/compiler_test.cpp.
#include <cstring>

#include "core/messages.h"
#include "core/value_type.h"
#include "language/code/compile_error.h"
#include "language/compiler/compiler.h"
#include "language/vocabulary/vocabulary_tables.h"

namespace {

// Returns null for a type without a row, which isValueType uses as its test.
const TypeTableRow* valueTypeRow(int type) {
  for (const TypeTableRow& row : typeTable)
    if (row.code == type) return &row;
  return nullptr;
}

}  // namespace

bool isValueType(int type) { return valueTypeRow(type) != nullptr; }

// Value types come from the type table, other types from the type names among the keywords; an
// unknown type gives an empty text, so the result can go into a message unchecked.
const char* typeDisplayName(int type) {
  if (const TypeTableRow* row = valueTypeRow(type)) return row->korName;
  for (const KeywordEntry* k = kKeywordTable; k->name; ++k)
    if (k->tokenClass == TOK_TYPENAME && k->value == type) return k->name;
  return "";
}

// For fields, parent fields and record positions the entry's value is added to the segment, so it
// selects the record that is read. A saved value has no operand words and fails here: it needs
// restore first.
OperandWords cCompiler::wordsOf(const Token& entry) const {
  switch (entry.kind) {
    case TOK_CONSTANT:
      return {SEG_CONSTANT, entry.offset};
    case TOK_FIELD:
      return {SEG_FIELD + static_cast<int32_t>(entry.value), entry.offset};
    case TOK_PARENTFIELD:
      return {SEG_PARENT + static_cast<int32_t>(entry.value), entry.offset};
    case TOK_GLOBAL:
      return {SEG_GLOBAL, entry.offset};
    case TOK_LOCAL:
      return {SEG_LOCAL, entry.offset};
    case TOK_STACKVAR:
      return {SEG_STACKVAR, entry.offset};
    case TOK_TEMPVAR:
      return {SEG_TEMPVAR, entry.offset};
    case TOK_RECPOS:
      return {SEG_RECPOS + static_cast<int32_t>(entry.value), 0};
    case TOK_REGISTER:
      return {SEG_REGISTER, entry.offset};
    default:
      compileFail(kMsgCannotCompute);
  }
}

void cCompiler::emitValue(int32_t opcode, OperandWords d, OperandWords s) {
  area_.emit({opcode, d.segment, d.offset, s.segment, s.offset});
}

void cCompiler::emitValue(int32_t opcode, OperandWords d) { area_.emit({opcode, d.segment, d.offset}); }

// A copy by the width of the type.
void cCompiler::emitMove(int type, OperandWords d, OperandWords s) {
  // Types not named below are copied by the plain MOV.
  int32_t op = Op::MOV;
  if (type == TYPE_DOUBLE)
    op = Op::MOVD;
  else if (type == TYPE_BIGINT || type == TYPE_TIMESTAMP)
    op = Op::MOV64;
  else if (type == TYPE_BOOL)
    op = Op::MOVB;
  emitValue(op, d, s);
}

// The conversion of the value in SI from one value type to another (only
// tested, not emitted, without emit); false when there is none.
bool cCompiler::emitConvertSI(int from, int to, bool emit) {
  struct Conversion {
    int from, to;
    int32_t ops[2];
  };
  // A conversion takes one or two steps and 0 means no second one. Double to date, for instance,
  // goes through the int: DOUB2LONG, then LONG2DATE.
  static constexpr Conversion kConversions[] = {
      {TYPE_SHORT, TYPE_INT, {Op::CLEARHIWORD, 0}},
      {TYPE_DOUBLE, TYPE_INT, {Op::DOUB2LONG, 0}},
      {TYPE_DATE, TYPE_INT, {Op::DATETOLONG, 0}},
      {TYPE_TIME, TYPE_INT, {Op::TIMETOLONG, 0}},
      {TYPE_BIGINT, TYPE_INT, {Op::BIGINT2LONG, 0}},
      {TYPE_INT, TYPE_SHORT, {Op::CLEARHIWORD, 0}},
      {TYPE_DOUBLE, TYPE_SHORT, {Op::DOUB2LONG, Op::CLEARHIWORD}},
      {TYPE_BIGINT, TYPE_SHORT, {Op::BIGINT2LONG, Op::CLEARHIWORD}},
      {TYPE_INT, TYPE_DOUBLE, {Op::LONG2DOUB, 0}},
      {TYPE_BIGINT, TYPE_DOUBLE, {Op::BIGINT2DOUB, 0}},
      {TYPE_INT, TYPE_DATE, {Op::LONG2DATE, 0}},
      {TYPE_DOUBLE, TYPE_DATE, {Op::DOUB2LONG, Op::LONG2DATE}},
      {TYPE_TIMESTAMP, TYPE_DATE, {Op::TIMESTAMP2DATE, 0}},
      {TYPE_INT, TYPE_TIME, {Op::LONG2TIME, 0}},
      {TYPE_DOUBLE, TYPE_TIME, {Op::DOUB2LONG, Op::LONG2TIME}},
      {TYPE_TIMESTAMP, TYPE_TIME, {Op::TIMESTAMP2TIME, 0}},
      {TYPE_INT, TYPE_BOOL, {Op::LONGTOBOOL, 0}},
      {TYPE_BIGINT, TYPE_BOOL, {Op::BIGINT2LONG, Op::LONGTOBOOL}},
      {TYPE_SHORT, TYPE_BIGINT, {Op::CLEARHIWORD, Op::LONG2BIGINT}},
      {TYPE_INT, TYPE_BIGINT, {Op::LONG2BIGINT, 0}},
      {TYPE_DOUBLE, TYPE_BIGINT, {Op::DOUB2BIGINT, 0}},
  };
  // Equal types have no row and give false, so callers compare the types themselves before asking
  // for a conversion.
  for (const Conversion& c : kConversions) {
    if (c.from != from || c.to != to) continue;
    if (!emit) return true;
    area_.emit(c.ops[0]);
    if (c.ops[1]) area_.emit(c.ops[1]);
    return true;
  }
  return false;
}

Token cCompiler::registerEntry(int32_t reg, int type) const {
  Token entry;
  std::memset(&entry, 0, sizeof entry);
  entry.kind = TOK_REGISTER;
  entry.offset = reg;
  entry.type = static_cast<uint32_t>(type);
  return entry;
}

static bool isObjectType(int type) {
  return (type >= TYPE_ODBC && type <= TYPE_CIMAGES) || (type >= TYPE_FILE && type <= TYPE_FOLDERDLG) ||
         (type >= TYPE_OBJECT && type <= 109);
}

// Loads the entry into a register (AX, CX or SI); texts and records load
// their reference into AX and BX. The entry then names the register.
void cCompiler::loadInto(Token& entry, int32_t reg) {
  int type = static_cast<int>(entry.type);
  // An empty operand emits nothing and keeps type 0, which lets the caller notice it.
  if (type == 0) return;
  if (entry.kind == TOK_REGISTER && entry.offset == reg && type != TYPE_STR) return;
  // A text reference in AX stays there whichever register was asked for, since texts are loaded
  // nowhere else.
  if (entry.kind == TOK_REGISTER && entry.offset == Reg::AX && type == TYPE_STR) return;
  if (type == TYPE_SHORT) compileFail(kMsgCannotCompute);
  OperandWords s = wordsOf(entry);
  OperandWords r{SEG_REGISTER, reg};
  int result = type;
  if (type == TYPE_STR || type == TYPE_REC || type == TYPE_TEXT) {
    area_.emit({Op::SETPTR, s.segment, s.offset});
    result = type == TYPE_REC ? TYPE_REC : TYPE_STR;
    // SETPTR names no target register, so the request is overridden and the entry says AX.
    reg = Reg::AX;
  } else if (type == TYPE_INT || type == TYPE_DATE || type == TYPE_TIME || isObjectType(type)) {
    emitValue(Op::MOV, r, s);
  } else if (type == TYPE_DOUBLE) {
    emitValue(Op::MOVD, r, s);
  } else if (type == TYPE_BIGINT) {
    emitValue(Op::MOV64, r, s);
  } else if (type == TYPE_BOOL) {
    // Cleared first because MOVB sets a single byte; the whole register then holds the value and
    // can pass as an int.
    emitValue(Op::XOR, r, r);
    emitValue(Op::MOVB, r, s);
    result = TYPE_INT;
  } else if (type == TYPE_IMAGE) {
    emitValue(Op::MOV, r, s);
    result = TYPE_INT;
  } else {
    compileFail(kMsgCannotCompute);
  }
  // The caller's entry is rewritten with register and type, so code that still needs the original
  // operand must keep a copy.
  entry = registerEntry(reg, result);
}

// Saves the first value in AX found from depth down on the value stack.
void cCompiler::saveBelow(cTokenStack& ts, int depth) {
  // Entries above depth are about to be used by the caller and are left alone. Stopping at the
  // first hit is enough, as AX holds one value at a time.
  for (int d = depth; d < ts.count(); ++d) {
    Token* entry = ts.peek(d);
    if (entry->kind != TOK_REGISTER || entry->offset != Reg::AX) continue;
    int type = static_cast<int>(entry->type);
    // Only value types that restore can bring back may be pushed; a bool or a type outside the
    // range is an error.
    if (type < TYPE_INT || type > TYPE_BIGINT || type == TYPE_BOOL) compileFail(kMsgInvalidTypeInPushTok);
    ts.noteSaved();
    area_.emit({Op::PUSH, Reg::AX});
    // BX goes on top of AX, so restore has to pop BX first.
    if (type == TYPE_DOUBLE || type == TYPE_BIGINT) area_.emit({Op::PUSH, Reg::BX});
    // Only the kind changes: the type stays, and from it restore knows whether one or two
    // registers were pushed.
    entry->kind = TOK_SAVED;
    return;
  }
}

// Takes a saved value back into AX.
void cCompiler::restore(Token& entry, cTokenStack& ts) {
  // Entries that were not saved pass through unchanged, so callers need not check.
  if (entry.kind != TOK_SAVED) return;
  int type = static_cast<int>(entry.type);
  if (type < TYPE_INT || type > TYPE_BIGINT || type == TYPE_BOOL) compileFail(kMsgInvalidTypeInPopTok);
  ts.noteRestored();
  if (type == TYPE_DOUBLE || type == TYPE_BIGINT) area_.emit({Op::POP, Reg::BX});
  area_.emit({Op::POP, Reg::AX});
  entry = registerEntry(Reg::AX, type);
}

// A literal or named constant goes into the data segment as it is read.
void cCompiler::pushConstant(cTokenStack& ts, Token& token) {
  int type = static_cast<int>(token.type);
  // Texts are stored by their characters, the eight-byte types with 8 bytes and the others with 4.
  // The resulting offset is what wordsOf later pairs with the constant segment.
  if (type & 0x10)
    token.offset = area_.appendText(token.text);
  else if (type == TYPE_DOUBLE || type == TYPE_BIGINT || type == TYPE_TIMESTAMP)
    token.offset = area_.appendData(token.literal.bytes, 8);
  else
    token.offset = area_.appendData(token.literal.bytes, 4);
  ts.truth = false;
  ts.push(token);
}
