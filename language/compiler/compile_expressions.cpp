// Plain expressions and conditions: the grammar levels, binary and unary
// operators with their type rules, text operations, casts, member access
// and the truth test that ends every condition.
// Exercised by tests/language/compiler/compiler_test.cpp.
#include <cstring>
#include <initializer_list>
#include <memory>

#include "core/messages.h"
#include "core/value_type.h"
#include "language/code/compile_error.h"
#include "language/compiler/compiler.h"
#include "language/variables/run_table.h"
#include "language/vocabulary/vocabulary.h"

namespace {

bool isDateOrTime(int type) { return type == TYPE_DATE || type == TYPE_TIME; }
int32_t toLongOf(int type) { return type == TYPE_DATE ? Op::DATETOLONG : Op::TIMETOLONG; }
bool isComparison(int32_t op) { return op >= Op::EQ && op <= Op::NE; }

// Tells which explicit casts are accepted; parseCast has already settled equal types. Every pair
// accepted here needs a row in emitConvertSI, because parseCast ignores its result and a pair
// without a row would keep its old bits under the new type.
bool castAllowed(int from, int to) {
  switch (to) {
    case TYPE_INT:
      return from == TYPE_DOUBLE || from == TYPE_DATE || from == TYPE_TIME || from == TYPE_BIGINT;
    case TYPE_DOUBLE:
      return from == TYPE_INT || from == TYPE_BIGINT;
    case TYPE_DATE:
    case TYPE_TIME:
    case TYPE_BIGINT:
      return from == TYPE_INT || from == TYPE_DOUBLE;
    default:
      return false;
  }
}

}  // namespace

// Compiles one expression starting at the next token and returns the type
// of its value; the token after it is put back.
int cCompiler::expression(bool load, bool conditional) {
  NestingLevel level(*this);
  // Each expression has a stack of its own, so saveBelow cannot see the values of an expression
  // around it. That is why parsePrimary and memberAccess save them before they compile a call.
  std::unique_ptr<cTokenStack> ts(new cTokenStack);
  OpenStack open(*this, *ts);
  ts->conditional = conditional;
  if (conditional) {
    parseOr(*ts);
    // A complete expression leaves exactly one entry; anything else means that a level pushed or
    // popped too much.
    if (ts->count() != 1) compileFail(kMsgTokStackErrorInExpression);
    makeTruth(*ts);
    return TYPE_INT;
  }
  parseAssignment(*ts);
  if (ts->count() != 1) compileFail(kMsgTokStackErrorInExpression);
  Token* top = ts->peek();
  // Must come before loadInto, which moves the emission point and turns the entry into a plain AX
  // entry. Callers keep this position while the loaded reference still points into SB; -1 means
  // there is none.
  lastSbLoad_ = load && isInSB(*top) ? area_.emissionPoint() : -1;
  if (load) loadInto(*top, Reg::AX);
  // Read after loading, so a bool is reported as the int it has become.
  return static_cast<int>(top->type);
}

// With popCount 0 it only pushes. It clears truth because the new top is an untested value;
// makeTruth sets the flag again afterwards.
void cCompiler::replaceTop(cTokenStack& ts, int popCount, const Token& entry) {
  for (int i = 0; i < popCount; ++i) ts.pop();
  ts.truth = false;
  ts.push(entry);
}

// Recursion on the right side makes a = b = 1 assign b first and then a. The operands start at
// parseAdditive, so comparisons are not part of an unconditional expression.
void cCompiler::parseAssignment(cTokenStack& ts) {
  parseAdditive(ts);
  Token op;
  scanner_.next(op);
  // Relies on the assigning operators having the lowest codes, up to and including OP_ASSIGN; any
  // other token goes back for the caller.
  if (op.kind != TOK_OPERATOR || op.value > OP_ASSIGN) {
    scanner_.putBack();
    return;
  }
  Token* left = ts.peek();
  // Checked before the right side is compiled: a computed value in a register has no place to
  // assign to.
  if (!left || isRegister(*left)) compileFail(kMsgCannotAssign);
  parseAssignment(ts);
  putAssign(ts, static_cast<int32_t>(op.value));
}

// "||" and "&&": each operand but the last is tested and jumps to one label
// after the chain when it decides the result.
void cCompiler::logicalChain(cTokenStack& ts, uint32_t opCode, int32_t jump, void (cCompiler::*operand)(cTokenStack&)) {
  (this->*operand)(ts);
  // Stays 0 until the first operator is seen. A lone operand is therefore not tested and keeps its
  // type, so (a + b) * 2 works within a condition.
  int32_t label = 0;
  for (;;) {
    Token op;
    scanner_.next(op);
    if (op.kind != TOK_OPERATOR || op.value != opCode) {
      scanner_.putBack();
      break;
    }
    if (!label) label = area_.newLabel();
    makeTruth(ts);
    // At the jump AX already holds the result of the chain. For a && b && c the code is: test a,
    // JZ L, test b, JZ L, test c, L. If a is 0, L is reached with 0.
    area_.emit({jump, label});
    // The tested value is not needed when the jump is not taken. Left on the stack, it would be
    // pushed by the next saveBelow on one path only.
    ts.pop();
    ts.truth = false;
    (this->*operand)(ts);
  }
  if (label) {
    // The last operand is tested too, so that AX holds 0 or 1 on every way to the label.
    makeTruth(ts);
    area_.emit({Op::LABEL, label});
  }
}

void cCompiler::parseOr(cTokenStack& ts) { logicalChain(ts, OP_OR, Op::JNZ, &cCompiler::parseAnd); }
void cCompiler::parseAnd(cTokenStack& ts) { logicalChain(ts, OP_AND, Op::JZ, &cCompiler::parseEquality); }

void cCompiler::binaryLevel(cTokenStack& ts, std::initializer_list<uint32_t> ops,
                            void (cCompiler::*operand)(cTokenStack&)) {
  (this->*operand)(ts);
  // Applying each operator as soon as its right operand is compiled makes the level
  // left-associative: 10 - 4 - 3 is (10 - 4) - 3.
  for (;;) {
    Token op;
    scanner_.next(op);
    bool match = false;
    for (uint32_t o : ops) match = match || (op.kind == TOK_OPERATOR && op.value == o);
    if (!match) {
      scanner_.putBack();
      return;
    }
    (this->*operand)(ts);
    // The scanner's operator value is used directly as the base opcode, so the two numberings have
    // to agree.
    putOper(ts, static_cast<int32_t>(op.value));
  }
}

void cCompiler::parseEquality(cTokenStack& ts) { binaryLevel(ts, {OP_EQ, OP_NE}, &cCompiler::parseRelational); }
void cCompiler::parseRelational(cTokenStack& ts) {
  binaryLevel(ts, {OP_LS, OP_LE, OP_GR, OP_GE}, &cCompiler::parseAdditive);
}
void cCompiler::parseAdditive(cTokenStack& ts) { binaryLevel(ts, {OP_PLUS, OP_MINUS}, &cCompiler::parseMultiplicative); }
void cCompiler::parseMultiplicative(cTokenStack& ts) {
  binaryLevel(ts, {OP_MULTI, OP_DIVID, OP_MOD}, &cCompiler::parseUnary);
}

void cCompiler::parseUnary(cTokenStack& ts) {
  Token op;
  scanner_.next(op);
  bool unary = op.kind == TOK_OPERATOR && (op.value == OP_PLUS || op.value == OP_MINUS || op.value == OP_NOT);
  if (!unary) {
    scanner_.putBack();
    parsePostfix(ts);
    return;
  }
  // Only conditions produce truth values, so "!" is refused in a plain expression.
  if (op.value == OP_NOT && !ts.conditional) compileFail(kMsgNotOperatorCanBeUsedOnlyInConditional);
  // The operand is a postfix expression, so a second sign or "!" right after the first fails in
  // parsePrimary. It also makes !a == b mean (!a) == b.
  parsePostfix(ts);
  if (op.value == OP_NOT) {
    makeTruth(ts);
    area_.emit(Op::NOT);
    return;
  }
  Token entry = *ts.peek();
  // In a * b + -c the product is still in AX, and loading c would overwrite it.
  saveBelow(ts, 1);
  loadInto(entry, Reg::AX);
  // The codes for bigint and double lie at fixed distances from the int code. The type is the one
  // after loading, so a bool counts as an int.
  int32_t code = op.value == OP_PLUS ? Op::UPLUS : Op::UMINUS;
  if (entry.type == TYPE_BIGINT)
    code += Op::kBigOffset;
  else if (entry.type == TYPE_DOUBLE)
    code += Op::kRealOffset;
  else if (entry.type != TYPE_INT)
    compileFail(kMsgCannotCompute);
  area_.emit(code);
  replaceTop(ts, 1, entry);
}

void cCompiler::parsePostfix(cTokenStack& ts) {
  parsePrimary(ts);
  // Loops because a member may have a member: a record position takes a field, and that field can
  // take a method.
  for (;;) {
    Token dot;
    scanner_.next(dot);
    if (dot.kind != TOK_PUNCT || dot.value != '.') {
      scanner_.putBack();
      return;
    }
    memberAccess(ts);
  }
}

void cCompiler::parsePrimary(cTokenStack& ts) {
  Token token;
  scanner_.next(token);
  switch (token.kind) {
    case TOK_CONSTANT:
      pushConstant(ts, token);
      return;
    case TOK_FIELD:
    case TOK_PARENTFIELD:
    case TOK_GLOBAL:
    case TOK_LOCAL:
    case TOK_STACKVAR:
    case TOK_RECPOS:
      // Variables and fields emit no code yet. They stay operands until an operator loads them or
      // uses them in place.
      replaceTop(ts, 0, token);
      return;
    case TOK_BUILTIN:
      // The arguments of the call are loaded into AX, so a pending value there has to be saved
      // first, whatever its depth.
      saveBelow(ts, 0);
      replaceTop(ts, 0, callBuiltin(static_cast<int>(token.value), nullptr));
      return;
    case TOK_DLLFUNC:
      saveBelow(ts, 0);
      replaceTop(ts, 0, callDll(static_cast<int>(token.value)));
      return;
    case TOK_PUNCT:
      if (token.value == '(') {
        // One token after "(" decides between a cast and a group; if it is no type name it is put
        // back and read again as part of the group.
        Token type;
        scanner_.next(type);
        if (type.kind == TOK_TYPENAME) {
          scanner_.expect(')');
          parseCast(ts, static_cast<int>(type.value));
          return;
        }
        scanner_.putBack();
        NestingLevel level(*this);
        if (ts.conditional)
          parseOr(ts);
        else
          parseAssignment(ts);
        scanner_.expect(')');
        return;
      }
      // An empty operand: the punctuation is left for the caller.
      scanner_.putBack();
      // Type 0 marks the missing value. convertAndPush reports it as a missing argument and
      // makeTruth as a missing condition.
      replaceTop(ts, 0, registerEntry(Reg::AX, 0));
      return;
    case TOK_TYPENAME:
      compileFail(kMsgDeclarationNotAtBlockStart);
    case TOK_UNKNOWN:
      compileFail(cString(kMsgUnknownName) + " : " + token.text);
    default:
      compileFail(kMsgCannotCompute);
  }
}

void cCompiler::parseCast(cTokenStack& ts, int target) {
  // The cast covers the primary alone: it is applied before parsePostfix looks for a dot, and a
  // sign directly after it is refused.
  parsePrimary(ts);
  Token entry = *ts.peek();
  saveBelow(ts, 1);
  loadInto(entry, Reg::AX);
  // Read after loading, so casting a bool to int finds equal types and needs no conversion.
  int source = static_cast<int>(entry.type);
  if (source != target) {
    if (!castAllowed(source, target)) compileFail(kMsgInvalidTypeCasting);
    emitMove(source, kSI, kAX);
    emitConvertSI(source, target);
    emitMove(target, kAX, kSI);
    entry = registerEntry(Reg::AX, target);
  }
  replaceTop(ts, 1, entry);
}

void cCompiler::memberAccess(cTokenStack& ts) {
  Token* entry = ts.peek();
  if (!entry) compileFail(kMsgSyntaxError);
  Token name;
  scanner_.next(name);
  if (entry->kind == TOK_RECPOS) {
    if (name.kind != TOK_FIELD) compileFail(kMsgNotAFieldName);
    // The field token overwrites the entry, but the record position must survive, since wordsOf
    // adds it to the field segment.
    uint32_t position = entry->value;
    *entry = name;
    entry->value = position;
    return;
  }
  RunField field;
  if (entry->kind == TOK_STACKVAR && entry->type == TYPE_REC && table_ && table_->findField(name.text, &field)) {
    // The field goes into the upper 16 bits, counted from one so that field 0 differs from the
    // bare record. Field number 2 of a record at offset 8 gives 0x30008.
    entry->offset += (field.number + 1) << 16;
    entry->type = field.type;
    entry->size = field.width;
    entry->flags = static_cast<int16_t>(field.flags);
    std::strcpy(entry->text, name.text);
    return;
  }
  // Only named variables and fields can be receivers. The result of a call is a register or a
  // temporary, so a method cannot be called on it directly.
  bool receiver = entry->kind == TOK_FIELD || entry->kind == TOK_GLOBAL || entry->kind == TOK_LOCAL ||
                  entry->kind == TOK_STACKVAR;
  int tables[2];
  bool isField = entry->kind == TOK_FIELD;
  int type = static_cast<int>(entry->type);
  if (!receiver || methodTablesFor(type, isField, tables) == 0) compileFail(kMsgSyntaxError);
  const KeywordEntry* method = findMethod(type, isField, name.text);
  // The "(" is only looked at, not read, because callBuiltin expects it itself.
  if (!method || !scanner_.nextCharIs('(')) {
    const char* why = type == TYPE_REC ? kMsgNotFieldOrRecMethod : kMsgNotClassMember;
    compileFail(cString("'") + name.text + "' - " + why);
  }
  // Taken off the stack first, so that saveBelow deals only with the values around the call; the
  // receiver is handed over separately.
  Token object = ts.pop();
  saveBelow(ts, 0);
  replaceTop(ts, 0, callBuiltin(method->value, &object));
}

// A binary operator on the two top entries; the result replaces them.
void cCompiler::putOper(cTokenStack& ts, int32_t op) {
  if (ts.count() < 2) compileFail(kMsgStackErrorInPutOper);
  Token left = *ts.peek(1);
  Token right = *ts.peek(0);
  // Text is decided by the left side alone. A number on the left with a text on the right goes on
  // to binaryCode, which refuses it.
  if (left.type == TYPE_STR || left.type == TYPE_CSTRING) {
    textOper(ts, op);
    return;
  }
  // Both operands are handled below; only a value underneath them can be lost from AX here.
  saveBelow(ts, 2);
  int type;
  bool rightInRegister = right.kind == TOK_REGISTER;
  if (isRegister(left) || rightInRegister) {
    if (rightInRegister) {
      if (!isRegister(left) && right.offset != Reg::AX) {
        loadInto(left, Reg::AX);
        loadInto(right, Reg::CX);
      } else {
        // The right value has to leave AX before the left one returns to it. In a * b + c * d the
        // first product was pushed while the second was computed, so the second goes to CX and the
        // first is popped into AX.
        loadInto(right, Reg::CX);
        restore(left, ts);
        loadInto(left, Reg::AX);
      }
      type = binaryCode(op, static_cast<int>(left.type), static_cast<int>(right.type), kCX, true);
    } else {
      restore(left, ts);
      loadInto(left, Reg::AX);
      // Here the right side is still an operand and is used in place, so a * b + c needs no second
      // register.
      type = binaryCode(op, static_cast<int>(left.type), static_cast<int>(right.type), wordsOf(right), false);
    }
  } else {
    loadInto(left, Reg::AX);
    OperandWords r = right.type ? wordsOf(right) : kAX;
    type = binaryCode(op, static_cast<int>(left.type), static_cast<int>(right.type), r, false);
  }
  replaceTop(ts, 2, registerEntry(Reg::AX, type));
}

// The code of AX op R by the two types (R an operand, or CX for
// put_operAC); returns the type of the result.
int cCompiler::binaryCode(int32_t op, int lt, int rt, OperandWords r, bool inCX) {
  auto invalid = [&]() -> int {
    if (inCX && (lt == TYPE_INT || lt == TYPE_DOUBLE || lt == TYPE_BIGINT)) compileFail(kMsgInvalidTypeInPutOperAC);
    compileFail(kMsgCannotCompute);
  };
  // SI <- R as a day or second number.
  auto numberOfR = [&]() {
    emitValue(Op::MOV, kSI, r);
    area_.emit(toLongOf(rt));
  };
  // SI <- AX as a day or second number.
  auto numberOfAX = [&]() {
    emitValue(Op::MOV, kSI, kAX);
    area_.emit(toLongOf(lt));
  };
  switch (lt) {
    case TYPE_INT:
      if (rt == TYPE_INT) {
        emitValue(op, kAX, r);
        return TYPE_INT;
      }
      if (rt == TYPE_DOUBLE) {
        // The left side is widened to the type of the right one: for 2 + 0.5 the 2 goes through
        // SI, comes back to AX as a double, and the real variant of the operator follows.
        emitValue(Op::MOV, kSI, kAX);
        area_.emit(Op::LONG2DOUB);
        emitValue(Op::MOVD, kAX, kSI);
        emitValue(op + Op::kRealOffset, kAX, r);
        return TYPE_DOUBLE;
      }
      if (rt == TYPE_BIGINT) {
        emitValue(Op::MOV, kSI, kAX);
        area_.emit(Op::LONG2BIGINT);
        emitValue(Op::MOV64, kAX, kSI);
        emitValue(op + Op::kBigOffset, kAX, r);
        return TYPE_BIGINT;
      }
      if (inCX) invalid();
      if (isDateOrTime(rt)) {
        numberOfR();
        emitValue(op, kAX, kSI);
        return TYPE_INT;
      }
      if (rt == TYPE_BOOL) {
        // MOVB fills just one byte, so the rest of SI is cleared first; otherwise old bits would
        // take part in the operation.
        emitValue(Op::XOR, kSI, kSI);
        emitValue(Op::MOVB, kSI, r);
        emitValue(op, kAX, kSI);
        return TYPE_INT;
      }
      return invalid();
    case TYPE_DOUBLE:
      if (rt == TYPE_DOUBLE) {
        emitValue(op + Op::kRealOffset, kAX, r);
      } else if (rt == TYPE_INT || rt == TYPE_BIGINT) {
        // Only the right side is converted, in SI; the left double stays untouched in AX.
        emitValue(rt == TYPE_INT ? Op::MOV : Op::MOV64, kSI, r);
        area_.emit(rt == TYPE_INT ? Op::LONG2DOUB : Op::BIGINT2DOUB);
        emitValue(op + Op::kRealOffset, kAX, kSI);
      } else {
        invalid();
      }
      return TYPE_DOUBLE;
    case TYPE_DATE:
    case TYPE_TIME:
      if (rt == lt) {
        numberOfAX();
        // The left number has to leave SI before numberOfR fills it with the right one.
        // Subtracting two dates thus gives an int number of days.
        emitValue(Op::MOV, kAX, kSI);
        numberOfR();
        emitValue(op, kAX, kSI);
        return TYPE_INT;
      }
      if (rt == TYPE_INT && inCX && lt == TYPE_TIME) {
        numberOfAX();
        emitValue(op, kSI, kCX);
        area_.emit(Op::LONG2TIME);
        emitValue(Op::MOV, kAX, kSI);
        return TYPE_TIME;
      }
      if (rt == TYPE_INT) {
        numberOfAX();
        emitValue(Op::MOV, kAX, kSI);
        emitValue(op, kAX, r);
        return TYPE_INT;
      }
      if (rt == TYPE_BIGINT) {
        numberOfAX();
        // numberOfAX left its result in SI, where this conversion works too, so AX is filled only
        // once the value is a bigint.
        area_.emit(Op::LONG2BIGINT);
        emitValue(Op::MOV64, kAX, kSI);
        emitValue(op + Op::kBigOffset, kAX, r);
        return TYPE_BIGINT;
      }
      compileFail(kMsgCannotCompute);
    case TYPE_BIGINT:
      if (rt == TYPE_BIGINT) {
        emitValue(op + Op::kBigOffset, kAX, r);
        return TYPE_BIGINT;
      }
      if (rt == TYPE_INT) {
        emitValue(Op::MOV, kSI, r);
        area_.emit(Op::LONG2BIGINT);
        if (inCX) {
          emitValue(Op::MOV64, kCX, kSI);
          emitValue(op + Op::kBigOffset, kAX, kCX);
        } else {
          emitValue(op + Op::kBigOffset, kAX, kSI);
        }
        return TYPE_BIGINT;
      }
      if (rt == TYPE_DOUBLE) {
        // With a double on the right the bigint becomes a double, and so does the result.
        emitValue(Op::MOV64, kSI, kAX);
        area_.emit(Op::BIGINT2DOUB);
        emitValue(Op::MOVD, kAX, kSI);
        emitValue(op + Op::kRealOffset, kAX, r);
        return TYPE_DOUBLE;
      }
      if (isDateOrTime(rt)) {
        numberOfR();
        area_.emit(Op::LONG2BIGINT);
        emitValue(op + Op::kBigOffset, kAX, kSI);
        return TYPE_BIGINT;
      }
      return invalid();
    default:
      compileFail(kMsgCannotCompute);
  }
}

void cCompiler::textOper(cTokenStack& ts, int32_t op) {
  Token left = *ts.peek(1);
  Token right = *ts.peek(0);
  bool leftInSB = left.kind == TOK_REGISTER && left.offset == Reg::SB;
  // The right side must be an operand in memory, so a + b + c works as (a + b) + c while a + (b +
  // c) is refused. On the left the only register allowed is SB, where a joined text is built.
  if (isRegister(right) || (isRegister(left) && !leftInSB)) compileFail(kMsgCannotCompute);
  if (isComparison(op)) {
    if (leftInSB) compileFail(kMsgErrorMOVOFFSource);
    textReference(left, Reg::SX, false);
    textReference(right, Reg::SX2, true);
    area_.emit({op + Op::kTextOffset, SEG_REGISTER, Reg::SX, SEG_REGISTER, Reg::SX2});
    replaceTop(ts, 2, registerEntry(Reg::AX, TYPE_INT));
    return;
  }
  if (op != Op::PLUS) compileFail(kMsgCannotCompute);
  auto isVariable = [](const Token& e) { return e.kind == TOK_STACKVAR || e.kind == TOK_TEMPVAR; };
  // The first "+" of a chain claims SB and writes the left text into it. Later ones find the left
  // side already there and only append, so a + b + c claims and writes once and adds twice.
  if (!leftInSB) claimSB();
  if (left.type == TYPE_STR) {
    if (!leftInSB) emitValue(Op::WRITESB, wordsOf(left));
  } else if (isVariable(left)) {
    emitValue(Op::MOV_STRING_TO_SB, wordsOf(left));
  } else {
    compileFail(kMsgCannotCompute);
  }
  if (right.type == TYPE_STR)
    emitValue(Op::ADDSB, wordsOf(right));
  else if (right.type == TYPE_CSTRING && isVariable(right))
    emitValue(Op::ADD_STRING_TO_SB, wordsOf(right));
  else
    compileFail(kMsgCannotCompute);
  replaceTop(ts, 2, registerEntry(Reg::SB, TYPE_STR));
}

// A reference to one side of a text comparison in SX or SX2.
void cCompiler::textReference(const Token& entry, int32_t reg, bool right) {
  OperandWords target{SEG_REGISTER, reg};
  if (entry.type == TYPE_STR) {
    emitValue(Op::MOVOFF, target, wordsOf(entry));
    return;
  }
  // A file is accepted on the right side of a comparison only.
  if (entry.type != TYPE_CSTRING && !(right && entry.type == TYPE_FILE)) compileFail(kMsgCannotCompute);
  // The conversions to a text reference work on SI, so the address passes through it on the way to
  // SX or SX2.
  emitValue(Op::MOV, kSI, wordsOf(entry));
  area_.emit(entry.type == TYPE_FILE ? Op::PFILE2PSTR : Op::PSTRING2PSTR);
  emitValue(Op::MOV, target, kSI);
}

// Turns the top entry into its truth (0 or 1) in AX.
void cCompiler::makeTruth(cTokenStack& ts) {
  // A value already reduced to 0 or 1, as after "!" or a "&&" chain, is not tested again.
  if (ts.truth) return;
  Token* top = ts.peek();
  // An empty operand has type 0, so an empty condition is reported here.
  if (!top || top->type == 0) compileFail(kMsgNoCondition);
  Token entry = *top;
  saveBelow(ts, 1);
  // Loading turns a bool into an int, which is why the switch has no case for it.
  loadInto(entry, Reg::AX);
  switch (entry.type) {
    case TYPE_INT:
    case TYPE_DATE:
    case TYPE_TIME:
      area_.emit(Op::TEST);
      break;
    case TYPE_DOUBLE:
      area_.emit(Op::TESTD);
      break;
    case TYPE_BIGINT:
      area_.emit(Op::TESTBIG);
      break;
    case TYPE_STR:
      area_.emit(Op::TESTS);
      break;
    case TYPE_CSTRING:
      area_.emit(Op::TESTSTRING);
      break;
    default:
      compileFail(kMsgBadCondition);
  }
  replaceTop(ts, 1, registerEntry(Reg::AX, TYPE_INT));
  // Has to follow replaceTop, which clears the flag.
  ts.truth = true;
}
