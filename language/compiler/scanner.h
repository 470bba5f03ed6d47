// The scanner of procedure source: skips blanks and comments, reads
// operators, punctuation and literals, and resolves every name on the spot
// against the name tables, the user-library functions, the variables in
// scope, the fields of the procedure's table and those of its parents.
// Errors leave the compiler through compileFail (language/compiler/compile_error.h).
#pragma once

#include "core/linked_list.h"
#include "language/vocabulary/token.h"

class cRunTable;
class cVarList;
class cDllFuncList;

// Compile flags.
enum CompileFlags {
  COMPILE_KEY_WRITES = 1,   // assignments to primary-key fields allowed
  COMPILE_FIELDS_ONLY = 2,  // an expression over the table's fields only
  COMPILE_ONE_EXPRESSION = 4,  // exactly one expression and its ';', nothing more
};

// What names are resolved against; the compiler owns all of it.
struct ScanScope {
  cRunTable* table = nullptr;
  cVarList* globals = nullptr;
  cVarList* locals = nullptr;
  const cDllFuncList* dllFunctions = nullptr;
  const cLL* stackVariables = nullptr;  // cVar*, in order of declaration
  int flags = 0;
};

class cScanner {
 public:
  cScanner(const char* source, const ScanScope& scope);

  // Reads the next token; remembers where it began (before its blanks).
  void next(Token& token);
  // Goes back to where the last token read began, so it is read again.
  void putBack() { current_ = tokenStart_; }
  // Goes back to a place of the text read before, to read it again.
  void rewind(const char* place) {
    if (place >= start_ && place <= current_) current_ = tokenStart_ = place;
  }
  // Skips blanks and comments; moves past literal and answers 1 when the
  // text goes on with it, else goes back to before the blanks and answers 0.
  int accept(const char* literal);
  // Skips blanks and comments and moves past c; any other character is the
  // compile error "'c'가(이) 빠졌습니다.".
  void expect(char c);
  // Whether the next character after blanks and comments is c (no move).
  bool nextCharIs(char c) const;

  // Bytes from the start of the source to the current position.
  int position() const { return static_cast<int>(current_ - start_); }
  const char* source() const { return start_; }
  ScanScope& scope() { return scope_; }
  const ScanScope& scope() const { return scope_; }

  // The first character after blanks, block comments and line comments.
  static const char* skipBlanks(const char* p);

 private:
  void readTextLiteral(Token& token);
  void readHexLiteral(Token& token);
  void readNumber(Token& token);
  void readQuotedField(Token& token);
  void readName(Token& token);
  // Copies the name at current_ into text and moves past it.
  void takeName(char* text);
  void resolveName(Token& token);
  bool resolveVariableOrField(Token& token);
  bool resolveParentField(Token& token);
  bool setFieldToken(Token& token, cRunTable* table, const char* name, uint32_t kind);

  const char* start_;
  const char* current_;
  const char* tokenStart_;
  ScanScope scope_;
};
