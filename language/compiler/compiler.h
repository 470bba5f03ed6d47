// The compiler of the procedure language: a one-pass recursive-descent
// parser that emits code while it parses. One cCompiler lives for one
// runCompile; its work is split by subject over compiler_driver.cpp
// (program, scopes, declarations), compile_statements.cpp,
// compile_operands.cpp (operands, registers, conversions),
// compile_expressions.cpp, compile_assignments.cpp and compile_calls.cpp.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

#include "core/cstring.h"
#include "core/linked_list.h"
#include "core/memory.h"
#include "language/code/instruction_set.h"
#include "language/compiler/code_work_area.h"
#include "language/compiler/scanner.h"
#include "language/compiler/token_stack.h"

class cBuffer;
class cRunTable;
class cVar;
class cVarList;
class cDllFuncList;

extern "C" {
// Compiles a procedure (isCondition 0) or a condition into result (emptied
// first; may be null to only check the text). 1, or 0 with "Compile Error:
// " + the message in the error state and, when errorPosition is given, the
// byte offset in the caller's text where scanning stood.
int runCompile(cBuffer* result, const char* source, cRunTable* table, cVarList* locals, int32_t isCondition,
               int32_t flags, int32_t* errorPosition);
}

// The user-library functions that procedures may call, as the application
// declared and bound them; null (the default) when there are none. The
// compiler only reads the list.
void setApplicationDllFunctions(const cDllFuncList* functions);
const cDllFuncList* applicationDllFunctions();

// The Korean name of a type for messages: the value types' own names, the
// type keywords for the others; "" for a code that names none.
const char* typeDisplayName(int type);
// Whether the code is one of the value types of fields and variables.
bool isValueType(int type);

// Token kind of a value saved on the value stack.
constexpr uint32_t TOK_SAVED = 14;

struct OperandWords {
  int32_t segment;
  int32_t offset;
};

// The registers as operands of the code the compiler writes.
inline constexpr OperandWords kAX{SEG_REGISTER, Reg::AX};
inline constexpr OperandWords kCX{SEG_REGISTER, Reg::CX};
inline constexpr OperandWords kSI{SEG_REGISTER, Reg::SI};
inline constexpr OperandWords kDI{SEG_REGISTER, Reg::DI};

class cCompiler : public cBase {
 public:
  cCompiler(const char* source, cRunTable* table, cVarList* locals, int flags, bool condition);
  ~cCompiler();
  cCompiler(const cCompiler&) = delete;
  cCompiler& operator=(const cCompiler&) = delete;

  // Compiles the whole text; a compile error throws CompileError.
  void compileProgram();
  cCodeWorkArea& area() { return area_; }
  int errorPosition() const { return scanner_.position(); }

 private:
  struct ScopeCounters {
    int stackVars;
    int tempVars;
    int insertion;
  };

  // Counts one level of nested statements, parentheses and calls for the
  // life of the object; too deep a nesting is a compile error, never a
  // machine stack overflow.
  class NestingLevel {
   public:
    explicit NestingLevel(cCompiler& compiler);
    ~NestingLevel() { --compiler_.nesting_; }

   private:
    cCompiler& compiler_;
  };

  // Keeps a token stack among the open ones for the life of the object:
  // an unfinished text in the accumulator is looked for there.
  class OpenStack {
   public:
    OpenStack(cCompiler& compiler, cTokenStack& ts);
    ~OpenStack() { compiler_.openStacks_.pop_back(); }

   private:
    cCompiler& compiler_;
  };

  // A code position that moves with the code when words are inserted
  // before it, for the life of the object.
  class CodeMark {
   public:
    CodeMark(cCompiler& compiler, int at);
    ~CodeMark();
    int at = 0;

   private:
    cCompiler& compiler_;
  };

  // compiler_driver.cpp
  void declarations();
  void declareVar(int type);
  void beginScope();
  void endScope();
  void checkScopeDepth(size_t expected) const;
  int declareTemporary(int type);
  const cVar* stackVar(int index) const;
  void insertCode(int at, std::initializer_list<int32_t> words);

  // compile_statements.cpp
  int statement();
  void block();
  void ifStatement();
  void whileStatement();
  void forStatement();
  void statementCondition(int falseLabel, bool wholeText = false);
  void conditionOnly();
  void oneExpression();
  void expressionList();

  // compile_operands.cpp
  OperandWords wordsOf(const Token& entry) const;
  void emitValue(int32_t opcode, OperandWords d, OperandWords s);
  void emitValue(int32_t opcode, OperandWords d);
  void emitMove(int type, OperandWords d, OperandWords s);
  bool emitConvertSI(int from, int to, bool emit = true);
  void loadInto(Token& entry, int32_t reg);
  void saveBelow(cTokenStack& ts, int depth);
  void restore(Token& entry, cTokenStack& ts);
  void pushConstant(cTokenStack& ts, Token& token);
  Token registerEntry(int32_t reg, int type) const;
  static bool isRegister(const Token& entry) { return entry.kind == TOK_REGISTER || entry.kind == TOK_SAVED; }
  static bool isInSB(const Token& entry) { return entry.kind == TOK_REGISTER && entry.offset == Reg::SB; }
  void claimSB();

  // compile_expressions.cpp
  int expression(bool load, bool conditional);
  void parseAssignment(cTokenStack& ts);
  void parseOr(cTokenStack& ts);
  void parseAnd(cTokenStack& ts);
  void parseEquality(cTokenStack& ts);
  void parseRelational(cTokenStack& ts);
  void parseAdditive(cTokenStack& ts);
  void parseMultiplicative(cTokenStack& ts);
  void parseUnary(cTokenStack& ts);
  void parsePostfix(cTokenStack& ts);
  void parsePrimary(cTokenStack& ts);
  void parseCast(cTokenStack& ts, int target);
  void memberAccess(cTokenStack& ts);
  void putOper(cTokenStack& ts, int32_t op);
  void textOper(cTokenStack& ts, int32_t op);
  void textReference(const Token& entry, int32_t reg, bool right);
  int binaryCode(int32_t op, int leftType, int rightType, OperandWords right, bool rightInCX);
  void logicalChain(cTokenStack& ts, uint32_t opCode, int32_t jump, void (cCompiler::*operand)(cTokenStack&));
  void binaryLevel(cTokenStack& ts, std::initializer_list<uint32_t> ops, void (cCompiler::*operand)(cTokenStack&));
  void makeTruth(cTokenStack& ts);
  void replaceTop(cTokenStack& ts, int popCount, const Token& entry);

  // compile_assignments.cpp
  void putAssign(cTokenStack& ts, int32_t op);
  void checkWritable(const Token& left) const;
  void assignPlain(const Token& left, const Token& right);
  void assignCompound(int32_t op, const Token& left, const Token& right);
  void intoSB(const Token& right);
  [[noreturn]] void typeMismatch(const Token& left, const Token& right) const;

  // compile_calls.cpp
  Token callBuiltin(int number, const Token* receiver);
  Token callDll(int index);
  Token callFieldAggregate(int number);
  Token callTableSetFld();
  int argumentType(bool dll, int function, int index) const;
  void checkEndOfArguments(bool dll, int function, int index) const;
  int explicitArguments(bool dll, int& number, const cString& name);
  int pushReceiver(const Token& receiver);
  int convertAndPush(const char* name, int k, int expected, int actual);
  cString functionName(bool dll, int function) const;
  void dropSbReferences(size_t count);

  cCodeWorkArea area_;
  cScanner scanner_;
  cRunTable* table_;
  int flags_;
  bool condition_;
  size_t conditionEnd_;  // offset of the ")" that the wrapping of a condition adds
  cLL stackVars_;        // cVar*, owned
  cLL tempVars_;         // cVar*, owned
  int nesting_ = 0;
  // The text accumulator SB is one buffer: a text built there must be out of
  // it before another is begun. openStacks_ are the token stacks of the
  // expressions being parsed (an entry naming SB is such a text);
  // sbReferences_ the code positions of "SETPTR SB" words whose reference
  // was pushed as an argument of a call not yet made; marks_ the positions
  // that move with inserted code.
  std::vector<cTokenStack*> openStacks_;
  std::vector<int> sbReferences_;
  std::vector<int*> marks_;
  int lastSbLoad_ = -1;  // where expression() loaded a text of SB, or -1
  ScopeCounters scope_{0, 0, 0};
  std::vector<ScopeCounters> scopeStack_;
};
