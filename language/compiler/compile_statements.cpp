// Statements: blocks, if/elif/else, while, for, return and expression
// lists, with the jump patterns they compile to.
// Exercised by tests/language/compiler/compiler_test.cpp.
#include "core/cstring.h"
#include "core/messages.h"
#include "language/code/compile_error.h"
#include "language/compiler/compiler.h"

// Reads one statement; answers the kind of its first token, 0 at the end of
// the text.
int cCompiler::statement() {
  NestingLevel level(*this);
  Token token;
  scanner_.next(token);
  switch (token.kind) {
    case TOK_END:
      return 0;
    case TOK_PUNCT:
      if (token.value == '{') {
        block();
        return static_cast<int>(token.kind);
      }
      if (token.value == ';') return static_cast<int>(token.kind);
      break;
    case TOK_TYPENAME:
      compileFail(kMsgDeclarationNotAtBlockStart);
    case TOK_STATEMENT:
      switch (token.value) {
        case Op::IF:
          ifStatement();
          return static_cast<int>(token.kind);
        case Op::E_IF:
          compileFail(kMsgMisplacedNot);
        case Op::ELSE:
          compileFail(kMsgMisplacedElse);
        case Op::WHILE:
          whileStatement();
          return static_cast<int>(token.kind);
        case Op::FOR:
          forStatement();
          return static_cast<int>(token.kind);
        case Op::KEY_RETURN:
          area_.emit(Op::KEY_RETURN);
          scanner_.expect(';');
          return static_cast<int>(token.kind);
        default:
          break;
      }
      break;
    default:
      break;
  }
  scanner_.putBack();
  expressionList();
  scanner_.expect(';');
  return static_cast<int>(token.kind);
}

void cCompiler::block() {
  size_t depth = scopeStack_.size();
  beginScope();
  declarations();
  while (!scanner_.accept("}")) {
    if (!statement()) compileFail(kMsgMissingCloseBrace);
  }
  checkScopeDepth(depth + 1);
  endScope();
}

// With wholeText the ")" must be the one that the wrapping of a condition
// text added.
void cCompiler::statementCondition(int falseLabel, bool wholeText) {
  scanner_.expect('(');
  expression(false, true);
  bool closed = scanner_.accept(")");
  if (closed && wholeText) closed = static_cast<size_t>(scanner_.position()) == conditionEnd_ + 1;
  if (!closed) compileFail(cString(kMsgConditionError) + " - " + kMsgMissingCloseParenthesis);
  area_.emit({Op::JZ, falseLabel});
}

void cCompiler::ifStatement() {
  int32_t skip = area_.newLabel();
  statementCondition(skip);
  statement();
  Token token;
  scanner_.next(token);
  if (token.kind == TOK_STATEMENT && (token.value == Op::E_IF || token.value == Op::ELSE)) {
    int32_t end = area_.newLabel();
    area_.emit({Op::JMP, end});
    area_.emit({Op::LABEL, skip});
    if (token.value == Op::E_IF)
      ifStatement();
    else
      statement();
    area_.emit({Op::LABEL, end});
  } else {
    scanner_.putBack();
    area_.emit({Op::LABEL, skip});
  }
}

void cCompiler::whileStatement() {
  int32_t top = area_.newLabel();
  area_.emit({Op::LABEL, top});
  int32_t end = area_.newLabel();
  statementCondition(end);
  statement();
  area_.emit({Op::JMP, top});
  area_.emit({Op::LABEL, end});
}

// The step's code stands before the body and is reached by jumps.
void cCompiler::forStatement() {
  scanner_.expect('(');
  expressionList();
  scanner_.expect(';');
  int32_t test = area_.newLabel();
  int32_t step = area_.newLabel();
  int32_t body = area_.newLabel();
  int32_t end = area_.newLabel();
  area_.emit({Op::LABEL, test});
  expression(false, true);
  scanner_.expect(';');
  area_.emit({Op::JZ, end});
  area_.emit({Op::JMP, body});
  area_.emit({Op::LABEL, step});
  expressionList();
  scanner_.expect(')');
  area_.emit({Op::JMP, test});
  area_.emit({Op::LABEL, body});
  statement();
  area_.emit({Op::JMP, step});
  area_.emit({Op::LABEL, end});
}

// A condition text is compiled as "if(" + text + ");" and must be exactly
// one condition: its closing parenthesis is the one the wrapping added and
// nothing follows, so no statement can be smuggled in through the text.
void cCompiler::conditionOnly() {
  Token token;
  scanner_.next(token);
  if (token.kind != TOK_STATEMENT || token.value != Op::IF) compileFail(kMsgNotConditional);
  int32_t skip = area_.newLabel();
  statementCondition(skip, true);
  scanner_.expect(';');
  scanner_.next(token);
  if (token.kind != TOK_END) compileFail(cString(kMsgConditionError) + " - " + kMsgMissingCloseParenthesis);
  area_.emit({Op::LABEL, skip});
}

// An expression text that a caller wrapped into one statement: another
// statement or expression after it would run code the caller never asked
// for.
void cCompiler::oneExpression() {
  expression(false, false);
  scanner_.expect(';');
  Token token;
  scanner_.next(token);
  if (token.kind != TOK_END) compileFail(kMsgNotOneExpression);
}

void cCompiler::expressionList() {
  do {
    expression(false, false);
  } while (scanner_.accept(","));
}
