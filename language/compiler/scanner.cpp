/*
 * Turns program text into tokens and settles what each name stands for. next() skips blanks and
 * chooses a reader by the first bytes; names go on to resolveName(), which tries keywords,
 * constants, called functions, variables and fields, then fields of a parent table. current_ is
 * the one read position, shared by next() and by accept() and expect(), which compare plain
 * characters, so a token read ahead must be put back before they are used. Errors leave through
 * compileFail(), and the readers of literals move current_ first so that the reported position
 * shows how far they got.
 */
#include "language/compiler/scanner.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "language/variables/dll_functions.h"
#include "language/code/compile_error.h"
#include "language/variables/run_table.h"
#include "language/variables/variables.h"
#include "language/vocabulary/vocabulary.h"

namespace {

constexpr char kPunctuation[] = "^;(),[]{}.#@$~";
// In the order of their operator codes from 224 (and 0 for "op=").
constexpr char kArithmetic[] = "+-*/%";

bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigitChar(unsigned char c) { return c >= '0' && c <= '9'; }
bool isHexDigit(unsigned char c) { return isDigitChar(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Takes hexadecimal digits only. Setting bit 0x20 makes a capital small, so "F" and "f" both give
// 15.
int hexValue(unsigned char c) {
  if (isDigitChar(c)) return c - '0';
  return (c | 0x20) - 'a' + 10;
}
bool isNameStart(unsigned char c) { return isLetter(c) || c == '_' || c >= 0x80; }

[[noreturn]] void failWithName(const char* name, const char* message) {
  compileFail(cString(name) + " : " + message);
}

// Does not check the length itself: the caller must make sure that the bytes and the closing zero
// fit into token.text.
void setText(Token& token, const char* begin, size_t length) {
  std::memcpy(token.text, begin, length);
  token.text[length] = 0;
}

// The decimal digits as a 64-bit integer when they fit one.
bool digitsToInt64(const char* digits, int64_t* out) {
  uint64_t value = 0;
  for (const char* p = digits; *p; ++p) {
    uint64_t digit = static_cast<uint64_t>(*p - '0');
    // Tests before multiplying, so value * 10 + digit cannot pass INT64_MAX. After
    // 922337203685477580 a digit 7 is taken and a digit 8 is refused.
    if (value > (static_cast<uint64_t>(INT64_MAX) - digit) / 10) return false;
    value = value * 10 + digit;
  }
  *out = static_cast<int64_t>(value);
  return true;
}

// The value of digits with at most one ".", whatever the process locale
// says about decimal points. A value beyond the reals is the compile error
// of a number out of range; one too small for them is 0.
double decimalValue(const char* text) {
  double value = 0;
  const char* end = text + std::strlen(text);
  std::from_chars_result r = std::from_chars(text, end, value, std::chars_format::fixed);
  if (r.ec == std::errc::result_out_of_range) {
    const char* p = text;
    while (*p == '0') ++p;
    // The same error code is given for values too large and too small. A digit left after the
    // leading zeros means a whole part, so the number is too large; "0.00...01" stops at the point
    // and becomes 0.
    if (isDigitChar(static_cast<unsigned char>(*p))) compileFail(kMsgNumberOutOfRange);
    return 0.0;
  }
  if (std::isinf(value)) compileFail(kMsgNumberOutOfRange);
  return value;
}

}  // namespace

cScanner::cScanner(const char* source, const ScanScope& scope)
    : start_(source ? source : ""), current_(start_), tokenStart_(start_), scope_(scope) {}

// Blanks are the bytes 1 to 32; comments run from "/*" to "*/" (or the end)
// and from "//" to a CR, which ends the line together with a LF after it.
const char* cScanner::skipBlanks(const char* p) {
  for (;;) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c >= 1 && c <= 32) {
      ++p;
    } else if (c == '/' && p[1] == '*') {
      const char* end = std::strstr(p + 2, "*/");
      p = end ? end + 2 : p + std::strlen(p);
    } else if (c == '/' && p[1] == '/') {
      p += 2;
      while (*p && *p != '\r') ++p;
      if (*p == '\r') {
        ++p;
        if (*p == '\n') ++p;
      }
    } else {
      return p;
    }
  }
}

// Compares bytes, not tokens, and moves past the literal only on a match. Otherwise the position
// goes back to before the blanks.
int cScanner::accept(const char* literal) {
  const char* before = current_;
  current_ = skipBlanks(current_);
  size_t n = std::strlen(literal);
  if (std::strncmp(current_, literal, n) == 0) {
    current_ += n;
    return 1;
  }
  current_ = before;
  return 0;
}

// On failure current_ stays at the character found in place of c, behind the blanks. The test of c
// itself keeps a zero from matching the end of the text and moving past it.
void cScanner::expect(char c) {
  current_ = skipBlanks(current_);
  if (*current_ == c && c) {
    ++current_;
    return;
  }
  char expected[2] = {c, 0};
  compileFail(cString("'") + expected + kMsgMissingCharacterTail);
}

bool cScanner::nextCharIs(char c) const { return *skipBlanks(current_) == c; }

// The token is cleared first, so fields that a reader does not set are 0. tokenStart_ is taken
// before the blanks are skipped.
void cScanner::next(Token& token) {
  std::memset(&token, 0, sizeof token);
  tokenStart_ = current_;
  current_ = skipBlanks(current_);
  const char* p = current_;
  unsigned char c = static_cast<unsigned char>(p[0]);
  // The second byte is read only when the first is not the closing zero, so the scan stays inside
  // the text.
  unsigned char d = c ? static_cast<unsigned char>(p[1]) : 0;

  if (!c) {
    token.kind = TOK_END;
    return;
  }
  // Two-character operators first, then their one-character forms.
  struct TwoChar {
    char a, b;
    uint32_t code;
  };
  static constexpr TwoChar kTwoChar[] = {{'=', '=', OP_EQ}, {'!', '=', OP_NE}, {'<', '=', OP_LE},
                                         {'>', '=', OP_GE}, {'&', '&', OP_AND}, {'|', '|', OP_OR}};
  // A single "&" or "|" matches neither this table nor the tests below and ends in readName() as
  // an unknown sign.
  for (const TwoChar& op : kTwoChar) {
    if (c == static_cast<unsigned char>(op.a) && d == static_cast<unsigned char>(op.b)) {
      token.kind = TOK_OPERATOR;
      token.value = op.code;
      setText(token, p, 2);
      current_ += 2;
      return;
    }
  }
  if (c == '=' || c == '!' || c == '<' || c == '>') {
    token.kind = TOK_OPERATOR;
    token.value = c == '=' ? OP_ASSIGN : c == '!' ? OP_NOT : c == '<' ? OP_LS : OP_GR;
    setText(token, p, 1);
    current_ += 1;
    return;
  }
  // The place in kArithmetic is added to the first operator code, so "-" is OP_PLUS + 1 and "-="
  // is OP_PLUS_ASSIGN + 1; the two orders must agree. strchr would also find the closing zero of
  // the list, but the end of the text has returned above.
  if (const char* at = std::strchr(kArithmetic, c)) {
    uint32_t index = static_cast<uint32_t>(at - kArithmetic);
    token.kind = TOK_OPERATOR;
    if (d == '=') {
      token.value = OP_PLUS_ASSIGN + index;
      setText(token, p, 2);
      current_ += 2;
    } else {
      token.value = OP_PLUS + index;
      setText(token, p, 1);
      current_ += 1;
    }
    return;
  }
  // A "." that begins a number is no punctuation.
  if (isDigitChar(c) || (c == '.' && isDigitChar(d))) {
    // Must come before the punctuation test, which would take the "." of ".5" as a sign of its
    // own.
    if (c == '0' && (d == 'x' || d == 'X'))
      readHexLiteral(token);
    else
      readNumber(token);
    return;
  }
  if (std::strchr(kPunctuation, c)) {
    token.kind = TOK_PUNCT;
    token.value = c;
    setText(token, p, 1);
    current_ += 1;
    return;
  }
  if (c == '"') {
    readTextLiteral(token);
    return;
  }
  if (c == '?') {
    token.kind = TOK_CONSTANT;
    token.type = 2;
    token.literal.i = INT32_MIN;
    token.value = static_cast<uint32_t>(INT32_MIN);
    token.size = 4;
    setText(token, p, 1);
    current_ += 1;
    return;
  }
  if (c == '\'') {
    // One byte between quotes is a character constant and anything else a field name, so 'A' is
    // the number 65 even if a field is called A.
    if (d && p[2] == '\'') {
      token.kind = TOK_CONSTANT;
      token.type = 2;
      // The byte is taken as signed: 0xB0 gives -80.
      token.literal.i = static_cast<int8_t>(d);
      token.value = static_cast<uint32_t>(token.literal.i);
      token.size = 4;
      setText(token, p + 1, 1);
      current_ += 3;
      return;
    }
    readQuotedField(token);
    return;
  }
  readName(token);
}

void cScanner::readTextLiteral(Token& token) {
  const char* p = current_ + 1;
  int length = 0;
  // Checks for room before each byte, which leaves the place for the closing zero. An escape that
  // yields two bytes counts as two.
  auto put = [&](char ch) {
    if (length >= kMaxLiteralLength) {
      current_ = p;
      compileFail(kMsgStringTooLong);
    }
    token.text[length++] = ch;
  };
  for (;;) {
    char ch = *p;
    if (ch == '"') {
      ++p;
      break;
    }
    // A text must close before the end of its line: a CR inside it is the same error as the end of
    // the program.
    if (ch == 0 || ch == '\r') {
      current_ = p;
      compileFail(kMsgUnexpectedEnd);
    }
    if (ch == '/') {
      char e = p[1];
      if (e == '"' || e == '/') {
        put(e);
        p += 2;
      } else if (e == 'n') {
        put('\r');
        put('\n');
        p += 2;
      } else if (e == 't') {
        put('\t');
        p += 2;
      } else {
        put('/');
        // A "/" that begins no known escape stands for itself. Only the slash is consumed, so the
        // next turn examines the byte after it, including a closing zero.
        p += 1;
      }
      continue;
    }
    put(ch);
    ++p;
  }
  token.text[length] = 0;
  token.kind = TOK_CONSTANT;
  token.type = 16;
  // The size counts the closing zero: "ab" has size 3.
  token.size = length + 1;
  current_ = p;
}

void cScanner::readHexLiteral(Token& token) {
  const char* p = current_ + 2;
  int64_t value = 0;
  while (isHexDigit(static_cast<unsigned char>(*p))) {
    // Once the value is past INT32_MAX it stops growing, so it cannot overflow however many digits
    // follow, while the digits are still consumed. 0xFFFFFFFF reaches 4294967295 at its eighth
    // digit and is then cut to 2147483647.
    if (value <= INT32_MAX) value = value * 16 + hexValue(static_cast<unsigned char>(*p));
    ++p;
  }
  long length = p - current_;
  // The length includes "0x", so less than 3 means that no digit followed.
  if (length < 3) {
    current_ = p;
    compileFail(kMsgInvalidHexadecimal);
  }
  if (length > kMaxLiteralLength) {
    current_ = p;
    compileFail(kMsgNumberOutOfRange);
  }
  if (value > INT32_MAX) value = INT32_MAX;
  setText(token, current_, static_cast<size_t>(length));
  token.kind = TOK_CONSTANT;
  token.type = 2;
  token.literal.i = static_cast<int32_t>(value);
  token.value = static_cast<uint32_t>(token.literal.i);
  token.size = 4;
  current_ = p;
}

void cScanner::readNumber(Token& token) {
  const char* p = current_;
  bool point = false;
  // A second point ends the number: "1.2.3" gives 1.2 and leaves ".3" for the next token.
  while (isDigitChar(static_cast<unsigned char>(*p)) || (*p == '.' && !point)) {
    if (*p == '.') point = true;
    ++p;
  }
  long length = p - current_;
  if (length > kMaxLiteralLength) {
    current_ = p;
    compileFail(kMsgNumberOutOfRange);
  }
  setText(token, current_, static_cast<size_t>(length));
  current_ = p;
  double real = decimalValue(token.text);
  token.kind = TOK_CONSTANT;
  int64_t big;
  // The smallest fitting type is chosen: 2147483647 is type 2, 2147483648 is type 7 and
  // 9223372036854775808 is type 3. A point makes the number type 3 whatever its value, so "1.0" is
  // not an integer.
  if (!point && real <= 2147483647.0) {
    token.type = 2;
    token.literal.i = static_cast<int32_t>(real);
    token.value = static_cast<uint32_t>(token.literal.i);
    token.size = 4;
  } else if (!point && digitsToInt64(token.text, &big)) {
    token.type = 7;
    token.literal.big = big;
    token.size = 8;
  } else {
    token.type = 3;
    token.literal.real = real;
    token.size = 8;
  }
}

bool cScanner::setFieldToken(Token& token, cRunTable* table, const char* name, uint32_t kind) {
  RunField field;
  // Leaves the token untouched when nothing is found, so the caller can go on and try other
  // meanings of the name.
  if (!table || !table->findField(name, &field)) return false;
  token.kind = kind;
  token.offset = field.number;
  token.type = field.type;
  token.size = field.width;
  token.flags = static_cast<int16_t>(field.flags);
  return true;
}

// The name may hold any bytes but a quote, blanks included, and is looked up only among the
// table's fields. Keywords and variables are not considered, so a field named like a keyword can
// be reached this way.
void cScanner::readQuotedField(Token& token) {
  const char* begin = current_ + 1;
  const char* p = begin;
  while (*p && *p != '\'') ++p;
  if (!*p) {
    current_ = p;
    compileFail(kMsgUnexpectedEnd);
  }
  long length = p - begin;
  current_ = p + 1;
  if (length > kMaxNameLength) compileFail(kMsgNameTooLong);
  setText(token, begin, static_cast<size_t>(length));
  if (!setFieldToken(token, scope_.table, token.text, TOK_FIELD)) compileFail(kMsgUnknownNameOrSign);
}

void cScanner::takeName(char* text) {
  const char* p = current_;
  while (*p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (isLetter(c) || isDigitChar(c) || c == '_') {
      ++p;
    } else if (c >= 0x80) {
      // A byte from 0x80 up takes the following byte with it, whatever that is, so the second half
      // of a two-byte character is not judged on its own. At the end of the text it counts alone,
      // or the closing zero would be stepped over.
      p += p[1] ? 2 : 1;
    } else {
      break;
    }
  }
  long length = p - current_;
  if (length > kMaxNameLength) {
    current_ = p;
    compileFail(kMsgNameTooLong);
  }
  std::memcpy(text, current_, static_cast<size_t>(length));
  text[length] = 0;
  current_ = p;
}

void cScanner::readName(Token& token) {
  // Without this test a sign such as ":" would give an empty name and the position would not move.
  if (!isNameStart(static_cast<unsigned char>(*current_))) compileFail(kMsgUnknownNameOrSign);
  takeName(token.text);
  resolveName(token);
}

// The order decides what a name means: a keyword wins over everything else, and a constant or a
// called function wins over a variable or field of the same name.
void cScanner::resolveName(Token& token) {
  const char* name = token.text;
  bool fieldsOnly = (scope_.flags & COMPILE_FIELDS_ONLY) != 0;

  if (const KeywordEntry* k = findKeyword(name)) {
    token.kind = k->tokenClass;
    token.type = k->type;
    token.value = static_cast<uint32_t>(k->value);
    return;
  }
  if (!fieldsOnly) {
    if (const KeywordEntry* k = findConstant(name)) {
      token.kind = TOK_CONSTANT;
      token.type = k->type;
      if (k->type == 3) {
        // The table's values are integers, so a 1 in a real constant's entry stands for kPi.
        token.literal.real = k->value == 1 ? kPi : static_cast<double>(k->value);
        token.size = 8;
      } else {
        token.literal.i = k->value;
        token.value = static_cast<uint32_t>(k->value);
        token.size = 4;
      }
      return;
    }
  }
  // Functions are considered only when "(" follows, so without it the same name can still be a
  // variable or a field.
  bool call = nextCharIs('(');
  if (call && !fieldsOnly) {
    const KeywordEntry* b = findBuiltin(kGlobalBuiltinTableNo, name);
    if (!b) b = findBuiltin(kOlderGlobalBuiltinTableNo, name);
    if (b) {
      token.kind = TOK_BUILTIN;
      token.value = static_cast<uint32_t>(b->value);
      token.type = static_cast<uint32_t>(operandType(b));
      return;
    }
    int index;
    if (const cDllFunc* f = scope_.dllFunctions ? scope_.dllFunctions->findByAlias(name, &index) : nullptr) {
      if (!f->address) compileFail(cString(kMsgNoDLLFunctionAddressHead) + name);
      token.kind = TOK_DLLFUNC;
      token.value = static_cast<uint32_t>(index);
      token.type = f->returnType;
      return;
    }
  }
  if (resolveVariableOrField(token)) return;
  if (resolveParentField(token)) return;
  // Not an error here, because declareVar() needs exactly this kind for a new name.
  token.kind = TOK_UNKNOWN;
}

namespace {

void setVariableToken(Token& token, uint32_t kind, int index, const cVar* var) {
  token.kind = kind;
  token.offset = index;
  token.type = var->type();
  token.size = static_cast<int32_t>(var->dataSize());
}

}  // namespace

// A field of the table comes first, then a local, a stack variable and a global. A global that
// shares its name with any of the others is an error instead of being hidden.
bool cScanner::resolveVariableOrField(Token& token) {
  const char* name = token.text;
  // Decided before any lookup, so it holds with COMPILE_FIELDS_ONLY too, and no variable or field
  // can take this name.
  if (std::strcmp(name, "Frame") == 0) {
    token.kind = TOK_GLOBAL;
    token.type = kFrameType;
    token.offset = 0;
    return true;
  }
  bool fieldsOnly = (scope_.flags & COMPILE_FIELDS_ONLY) != 0;
  cVarList* globals = fieldsOnly ? nullptr : scope_.globals;
  cVarList* locals = fieldsOnly ? nullptr : scope_.locals;

  int global = -1;
  for (int i = globals ? globals->count() - 1 : -1; i >= 0; --i) {
    const char* have = globals->get(i)->name();
    if (have && std::strcmp(have, name) == 0) {
      global = i;
      break;
    }
  }

  bool field = setFieldToken(token, scope_.table, name, TOK_FIELD);
  if (field) {
    if (global >= 0) failWithName(name, kMsgFieldNameIsGlobal);
    return true;
  }
  int local = -1;
  for (int i = 0; locals && i < locals->count(); ++i) {
    if (strIsEqual(locals->get(i)->name(), name)) {
      local = i;
      break;
    }
  }
  int stack = -1;
  // Needs no test for COMPILE_FIELDS_ONLY: declarations() returns at once with that flag, so the
  // list is empty.
  if (local < 0 && scope_.stackVariables) {
    for (int i = scope_.stackVariables->count() - 1; i >= 0; --i) {
      const cVar* var = static_cast<const cVar*>(scope_.stackVariables->data(i));
      if (strIsEqual(var->name(), name)) {
        stack = i;
        break;
      }
    }
  }
  if ((local >= 0 || stack >= 0) && global >= 0) failWithName(name, kMsgVariableNameIsGlobal);
  if (local >= 0) {
    setVariableToken(token, TOK_LOCAL, local, locals->get(local));
    return true;
  }
  if (stack >= 0) {
    setVariableToken(token, TOK_STACKVAR, stack, static_cast<const cVar*>(scope_.stackVariables->data(stack)));
    return true;
  }
  if (global >= 0) {
    setVariableToken(token, TOK_GLOBAL, global, globals->get(global));
    return true;
  }
  return false;
}

// A name counts as a parent when the table knows it with ".YB" added, as "Orders" for "Orders.YB".
// From then on the text must go on as a field of that parent, and anything else is a compile
// error.
bool cScanner::resolveParentField(Token& token) {
  if (!scope_.table) return false;
  cString fileName = cString(token.text) + ".YB";
  int parentNo = -1;
  // A name that is no parent is no error here: the caller reports it.
  qoErrorStop();
  int isParent = scope_.table->findParent(fileName, &parentNo);
  // Stands before the return so that the qoErrorStop() above is matched whether or not a parent
  // was found.
  qoErrorStart();
  if (!isParent) return false;
  cString path;
  cRunTable* parent = scope_.table->openParent(parentNo, &path);
  if (!parent) compileFail(cString(kMsgCannotOpenParent) + " - " + (path.hasContent() ? path : fileName));
  // The field name follows the parent's name and a "." directly.
  if (*current_ != '.') compileFail(kMsgNotAFieldName);
  ++current_;
  if (!isNameStart(static_cast<unsigned char>(*current_))) compileFail(kMsgNotAFieldName);
  char fieldName[kTokenTextSize];
  takeName(fieldName);
  if (!setFieldToken(token, parent, fieldName, TOK_PARENTFIELD)) compileFail(kMsgNoSuchLinkedField);
  // The token now holds both numbers: the field's in offset and the parent's in value. Its text
  // becomes the field's name without the parent's.
  token.value = static_cast<uint32_t>(parentNo);
  std::strcpy(token.text, fieldName);
  return true;
}
