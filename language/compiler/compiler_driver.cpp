// The compiler's entry point, the program frame, declarations and scopes.
// Exercised by tests/language/compiler/compiler_test.cpp.
#include <cstring>
#include <new>

#include "core/buffer.h"
#include "core/value_type.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "language/code/compile_error.h"
#include "language/compiler/compiler.h"
#include "language/compiler/condition_text.h"
#include "language/variables/variables.h"
#include "language/host/language_host.h"

namespace {

// Read by scopeFor() when a compiler is built, so setting another list affects the compiles
// started afterwards, not one already running. The list is not owned here.
const cDllFuncList* gDllFunctions = nullptr;

constexpr int kMaxVariableName = 32;
// The 200th open level still compiles and the 201st is the error.
constexpr int kMaxNesting = 200;

// With COMPILE_FIELDS_ONLY the variables and library functions are not handed over, so names are
// looked up among the table's fields and not among those.
ScanScope scopeFor(cRunTable* table, cVarList* locals, int flags) {
  ScanScope scope;
  scope.table = table;
  scope.flags = flags;
  if (!(flags & COMPILE_FIELDS_ONLY)) {
    scope.globals = languageHost().globalVariables();
    scope.locals = locals;
    scope.dllFunctions = gDllFunctions;
  }
  return scope;
}

// Frees from the end until keep variables are left: with 5 in the list and keep 3, the indexes 4
// and 3 go. The indexes of the others stay valid, which matters because tokens and emitted code
// refer to a variable by its index.
void destroyVars(cLL& list, int keep) {
  while (list.count() > keep) {
    delete static_cast<cVar*>(list.data(list.count() - 1));
    list.remove(list.count() - 1);
  }
}

}  // namespace

// When this throws, the destructor does not run and the count stays raised. runCompile() drops the
// compiler after an error, so the count is not used again.
cCompiler::NestingLevel::NestingLevel(cCompiler& compiler) : compiler_(compiler) {
  if (++compiler_.nesting_ > kMaxNesting) compileFail(kMsgExpressionTooComplex);
}

void setApplicationDllFunctions(const cDllFuncList* functions) { gDllFunctions = functions; }
const cDllFuncList* applicationDllFunctions() { return gDllFunctions; }

// The text of a condition must already be wrapped: its last two bytes are ");", so the ")" stands
// at length - 2. For "if(a);" that is 6 - 2 = 4.
cCompiler::cCompiler(const char* source, cRunTable* table, cVarList* locals, int flags, bool condition)
    : scanner_(source, scopeFor(table, locals, flags)),
      table_(table),
      flags_(flags),
      condition_(condition),
      conditionEnd_(condition ? std::strlen(source ? source : "") - 2 : 0) {
  // Set in the body because stackVars_ is constructed after scanner_. The scanner reads this same
  // list, so a declared name is known from the next token on.
  scanner_.scope().stackVariables = &stackVars_;
}

cCompiler::~cCompiler() {
  destroyVars(stackVars_, 0);
  destroyVars(tempVars_, 0);
}

// The program's own declarations come before beginScope(), so no REMOVE_SVAR is emitted for them
// and the destructor frees them. The scope begun after DEND puts the temporaries of the body
// behind that word.
void cCompiler::compileProgram() {
  declarations();
  area_.emit(Op::DEND);
  size_t depth = scopeStack_.size();
  beginScope();
  if (condition_)
    conditionOnly();
  else if (flags_ & COMPILE_ONE_EXPRESSION)
    oneExpression();
  else
    while (statement()) {
    }
  checkScopeDepth(depth + 1);
  endScope();
  area_.emit(Op::KEY_RETURN);
}

// Declarations stand at the start of the program and of every block.
void cCompiler::declarations() {
  if (flags_ & COMPILE_FIELDS_ONLY) return;
  Token token;
  for (;;) {
    scanner_.next(token);
    if (token.kind != TOK_TYPENAME) break;
    declareVar(static_cast<int>(token.value));
    scanner_.expect(';');
  }
  // The token that ended the declarations is the first one of a statement or the closing brace of
  // a block, so it must be read again.
  scanner_.putBack();
}

// A new name has to scan as TOK_UNKNOWN. As the scanner searches all stack variables still alive,
// a name from an enclosing block or from earlier in the same list is refused too.
void cCompiler::declareVar(int type) {
  do {
    Token name;
    scanner_.next(name);
    if (name.kind != TOK_UNKNOWN) {
      bool named = name.kind == TOK_FIELD || name.kind == TOK_PARENTFIELD || name.kind == TOK_GLOBAL ||
                   name.kind == TOK_LOCAL || name.kind == TOK_STACKVAR;
      compileFail(named ? kMsgNameTakenByFieldOrVariable : kMsgNoVariableName);
    }
    if (strLen(name.text) > kMaxVariableName) compileFail(kMsgTooLongVariableName);
    cVar* var = new cVar;
    var->setName(name.text);
    var->setType(static_cast<unsigned short>(type));
    // Appended before the initial value is parsed, so the variable's own name is already known in
    // that expression. Its index in the list is the offset that operands use.
    stackVars_.append(var);
    int index = stackVars_.count() - 1;
    area_.emit({Op::DECLARE_SVAR, type});
    ++scope_.stackVars;

    Token op;
    scanner_.next(op);
    if (op.kind == TOK_OPERATOR && op.value == OP_ASSIGN) {
      // An initial value is compiled as an ordinary assignment: the variable is pushed as the left
      // side, parseAssignment() must add exactly one entry, and putAssign() must reduce the two to
      // one.
      std::unique_ptr<cTokenStack> ts(new cTokenStack);
      OpenStack open(*this, *ts);
      Token left;
      std::memset(&left, 0, sizeof left);
      left.kind = TOK_STACKVAR;
      left.type = static_cast<uint32_t>(type);
      left.offset = index;
      std::strcpy(left.text, name.text);
      ts->push(left);
      parseAssignment(*ts);
      if (ts->count() != 2) compileFail(kMsgTokStackErrorInDeclareVar);
      putAssign(*ts, OP_ASSIGN);
      if (ts->count() != 1) compileFail(kMsgTokStackErrorInDeclareVar);
    } else {
      scanner_.putBack();
    }
  } while (scanner_.accept(","));
}

// The outer counters are saved and the new scope counts from zero. Its insertion point is where
// its code begins, which is where declareTemporary() puts declarations.
void cCompiler::beginScope() {
  scopeStack_.push_back(scope_);
  scope_ = ScopeCounters{0, 0, area_.emissionPoint()};
}

// Removes what the scope itself counted, in the emitted code and in the compiler's lists alike, so
// both keep the same indexes. Two variables and one temporary give REMOVE_SVAR 2 and REMOVE_TVAR
// 1. The counters of the enclosing scope then apply again.
void cCompiler::endScope() {
  if (scope_.stackVars) {
    if (stackVars_.count() < scope_.stackVars) compileFail(kMsgStageDownError);
    area_.emit({Op::REMOVE_SVAR, scope_.stackVars});
    destroyVars(stackVars_, stackVars_.count() - scope_.stackVars);
  }
  if (scope_.tempVars) {
    if (tempVars_.count() < scope_.tempVars) compileFail(kMsgStageDownError);
    area_.emit({Op::REMOVE_TVAR, scope_.tempVars});
    destroyVars(tempVars_, tempVars_.count() - scope_.tempVars);
  }
  if (scopeStack_.empty()) compileFail(kMsgStageDownError);
  scope_ = scopeStack_.back();
  scopeStack_.pop_back();
}

void cCompiler::checkScopeDepth(size_t expected) const {
  if (scopeStack_.size() != expected) compileFail(kMsgLocalVariableAllocationError);
}

// A temporary's declaration goes in front of the current scope's code; the
// code emitted so far in the scope moves back.
int cCompiler::declareTemporary(int type) {
  if (scope_.insertion > area_.emissionPoint()) compileFail(kMsgStackVariableInsertingError);
  insertCode(scope_.insertion, {Op::DECLARE_TVAR, type});
  // Steps over the two words just inserted, so the next declaration follows this one: with the
  // point at 10, the first takes words 10 and 11 and the next starts at 12. Declarations within a
  // scope thus stand in the order of their indexes.
  scope_.insertion += 2;
  ++scope_.tempVars;
  cVar* var = new cVar;
  var->setType(static_cast<unsigned short>(type));
  tempVars_.append(var);
  return tempVars_.count() - 1;
}

// Inserts words before the word at index; the positions held for later
// (pending references, marks) move with the code behind them.
void cCompiler::insertCode(int at, std::initializer_list<int32_t> words) {
  // A position equal to at moves as well, since its word is pushed back: two words inserted at 10
  // turn 10 into 12 and leave 9 alone.
  area_.insertAt(at, words);
  int moved = static_cast<int>(words.size());
  for (int& position : sbReferences_)
    if (position >= at) position += moved;
  for (int* mark : marks_)
    if (*mark >= at) *mark += moved;
}

cCompiler::OpenStack::OpenStack(cCompiler& compiler, cTokenStack& ts) : compiler_(compiler) {
  compiler_.openStacks_.push_back(&ts);
}

// marks_ keeps the address of this object's own field, so the object must stay where it was built
// until its destructor takes the address out.
cCompiler::CodeMark::CodeMark(cCompiler& compiler, int position) : at(position), compiler_(compiler) {
  compiler_.marks_.push_back(&at);
}

cCompiler::CodeMark::~CodeMark() {
  for (size_t i = compiler_.marks_.size(); i-- > 0;) {
    if (compiler_.marks_[i] != &at) continue;
    compiler_.marks_.erase(compiler_.marks_.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
}

// Called before a new text is begun in SB. A text still wanted from there
// (the left side of an outer "+" whose right side holds a call, or an
// argument of a call not yet made that was pushed by reference) is first
// read into a temporary of its own. Code without such nesting is unchanged.
void cCompiler::claimSB() {
  for (cTokenStack* ts : openStacks_) {
    for (int depth = 0; depth < ts->count(); ++depth) {
      Token* entry = ts->peek(depth);
      if (!isInSB(*entry)) continue;
      int temporary = declareTemporary(TYPE_STR);
      // Emitted at the current end of the code, before anything overwrites SB. The entry then
      // names the temporary, and the code that later uses it reads the saved text.
      emitValue(Op::READSB, OperandWords{SEG_TEMPVAR, temporary});
      entry->kind = TOK_TEMPVAR;
      entry->offset = temporary;
    }
  }
  while (!sbReferences_.empty()) {
    int temporary = declareTemporary(TYPE_STR);
    // Read only after declareTemporary(), because inserting the declaration moves the held
    // positions. It is then taken off the list so that the next insertion leaves it out.
    int at = sbReferences_.back();
    sbReferences_.pop_back();
    // "SETPTR SB" becomes "READSB t; SETPTR t" where the argument was loaded.
    insertCode(at, {Op::READSB, SEG_TEMPVAR, temporary});
    int32_t* words = area_.code() + at + 3;
    // With a reference at 20, READSB takes words 20 to 22 and SETPTR now stands at 23 to 25, so
    // the code must reach at least 26 words. The length is tested before the words are read.
    if (at + 6 > area_.codeWords() || words[0] != Op::SETPTR || words[1] != SEG_REGISTER || words[2] != Reg::SB)
      compileFail(kMsgInternalErrorSB);
    words[1] = SEG_TEMPVAR;
    words[2] = temporary;
  }
}

const cVar* cCompiler::stackVar(int index) const { return static_cast<const cVar*>(stackVars_.data(index)); }

int runCompile(cBuffer* result, const char* source, cRunTable* table, cVarList* locals, int32_t isCondition,
               int32_t flags, int32_t* errorPosition) {
  if (result) result->free_mem();
  cString program;
  try {
    program = isCondition ? conditionProgram(source) : cString(source ? source : "");
  } catch (const CompileError&) {
    if (errorPosition) *errorPosition = 0;
    return 0;
  }
  // Declared outside the try so that the handler can still ask for the position. It comes after
  // program and is destroyed before it, as the scanner keeps pointers into that text.
  std::unique_ptr<cCompiler> compiler;
  try {
    compiler.reset(new cCompiler(program.data() ? program.data() : "", table, locals, flags, isCondition != 0));
    compiler->compileProgram();
    size_t length = compiler->area().finish();
    if (result) {
      if (!result->alloc(static_cast<LONG>(length))) {
        qoErrorSetMsg(kMsgOutOfMemory);
        return 0;
      }
      compiler->area().assemble(result->pointer());
    }
    return 1;
  } catch (const CompileError&) {
    if (result) result->free_mem();
    if (errorPosition) {
      // No compiler exists when its constructor threw. For a condition the three bytes of "if("
      // are taken off: position 7 in the program is 4 in the caller's text.
      int position = compiler ? compiler->errorPosition() : 0;
      if (isCondition) position -= kConditionPrefixLength;
      // Scanning may stand past the text (at the closing words that a
      // condition is wrapped in): the position stays inside it.
      int length = static_cast<int>(strLen(source));
      *errorPosition = position < 0 ? 0 : position > length ? length : position;
    }
    return 0;
  } catch (const std::bad_alloc&) {
    if (result) result->free_mem();
    qoErrorSetMsg(kMsgOutOfMemory);
    if (errorPosition) *errorPosition = 0;
    return 0;
  }
}
