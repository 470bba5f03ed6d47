// Exercised by tests/app/tool_windows_test.cpp.
#include "app/calculator_expression.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/messages.h"

namespace {

enum class Tok { End, Number, Plus, Minus, Times, Divide, Power, Open, Close, Root, Sin, Cos, Tan, Log };

constexpr size_t kStackDepth = 256;
// The outermost expression counts as the first level, so 199 nested brackets are accepted and the
// 200th is refused, which bounds the recursion.
constexpr int kNestingDepth = 200;
constexpr double kProductLimit = 1e307;
constexpr double kPowerBaseLimit = 1e154;
constexpr double kLogOfNegative = -9999.9999;

// An evaluation abandoned with its message.
struct Refusal {
  const char* message;
};

// Recursive descent with one token of lookahead: next scans into tok and value, each grammar
// method leaves tok at the first token it did not use, and operands wait on the stack. A Refusal
// leaves the object half-way through, so one Evaluator serves one run.
class Evaluator {
 public:
  explicit Evaluator(const char* text) : at(text) {}

  double run() {
    next();
    expression();
    if (stack.size() != 1) throw Refusal{kMsgCalcCannot};
    // Refuses what the operators let through when it reaches the end result, such as the NaN from
    // the root of a negative number or the minus infinity from LOG(0).
    if (!std::isfinite(stack.back())) throw Refusal{kMsgCalcCannot};
    return stack.back();
  }

 private:
  void push(double v) {
    // Left operands wait here while the right side is parsed, up to two for each bracket level as
    // in "1+2*(1+2*(", so this limit can be reached before the nesting one.
    if (stack.size() >= kStackDepth) throw Refusal{kMsgCalcCannot};
    stack.push_back(v);
  }

  void next() {
    while (*at && static_cast<unsigned char>(*at) <= 32) ++at;
    const char c = *at;
    // "=" ends the expression, as on a pocket calculator: "12*3=" is 36.
    if (!c || c == '=') {
      tok = Tok::End;
      return;
    }
    if (std::strncmp(at, kMsgCalcRootSign, std::strlen(kMsgCalcRootSign)) == 0) {
      at += std::strlen(kMsgCalcRootSign);
      tok = Tok::Root;
      return;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && std::isdigit(static_cast<unsigned char>(at[1])))) {
      number();
      return;
    }
    if (std::isalpha(static_cast<unsigned char>(c))) {
      word();
      return;
    }
    ++at;
    switch (c) {
      case '+': tok = Tok::Plus; return;
      case '-': tok = Tok::Minus; return;
      case '*': tok = Tok::Times; return;
      case '/': tok = Tok::Divide; return;
      case '@':
      case '^': tok = Tok::Power; return;
      case '(': tok = Tok::Open; return;
      case ')': tok = Tok::Close; return;
      default: throw Refusal{kMsgCalcUnknown};
    }
  }

  void number() {
    const char* start = at;
    bool dot = false;
    while (std::isdigit(static_cast<unsigned char>(*at)) || (*at == '.' && !dot)) {
      if (*at == '.') dot = true;
      ++at;
    }
    if (*at == 'E' || *at == 'e') {
      const char* exponent = at + 1;
      if (*exponent == '+' || *exponent == '-') ++exponent;
      // The letter is taken only when a digit follows: "2e3" is 2000, but in "2e" the number ends
      // at 2 and word then refuses the "e".
      if (std::isdigit(static_cast<unsigned char>(*exponent))) {
        at = exponent;
        while (std::isdigit(static_cast<unsigned char>(*at))) ++at;
      }
    }
    value = std::strtod(std::string(start, at).c_str(), nullptr);
    if (*at == '%') {
      // The percent sign belongs to the number, not to an operator: "200*50%" is 200 * 0.5 = 100.
      value /= 100;
      ++at;
    }
    tok = Tok::Number;
  }

  void word() {
    const char* start = at;
    while (std::isalpha(static_cast<unsigned char>(*at))) ++at;
    std::string w(start, at);
    for (char& ch : w) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (w == "SIN") tok = Tok::Sin;
    else if (w == "COS") tok = Tok::Cos;
    else if (w == "TAN") tok = Tok::Tan;
    else if (w == "LOG") tok = Tok::Log;
    else throw Refusal{kMsgCalcUnknown};
  }

  void binary(Tok op) {
    if (stack.size() < 2) throw Refusal{kMsgCalcStack};
    // The right operand was pushed last, so it comes off first: for "5-3" right is 3 and left is
    // 5.
    double right = stack.back();
    stack.pop_back();
    double left = stack.back();
    stack.pop_back();
    double result = 0;
    switch (op) {
      case Tok::Plus: result = left + right; break;
      case Tok::Minus: result = left - right; break;
      case Tok::Times:
        if (left >= kProductLimit) throw Refusal{kMsgCalcTooLarge};
        result = left * right;
        break;
      case Tok::Divide:
        if (right == 0) throw Refusal{kMsgCalcDivideByZero};
        result = left / right;
        break;
      // Power is the one operator left here, as expression and term pass no others.
      default:
        if (left == 0 && right < 0) throw Refusal{kMsgCalcZeroBase};
        if (left >= kPowerBaseLimit) throw Refusal{kMsgCalcTooLarge};
        result = std::pow(left, right);
        break;
    }
    push(result);
  }

  void expression() {
    if (++depth > kNestingDepth) throw Refusal{kMsgCalcCannot};
    term();
    while (tok == Tok::Plus || tok == Tok::Minus) {
      Tok op = tok;
      next();
      term();
      binary(op);
    }
    --depth;
  }

  void term() {
    unary();
    // Equal rank and a loop group everything to the left: "2*3^2" is 6^2 = 36 and "2^3^2" is 8^2 =
    // 64.
    while (tok == Tok::Times || tok == Tok::Divide || tok == Tok::Power) {
      Tok op = tok;
      next();
      unary();
      binary(op);
    }
  }

  // A prefix applies to the next number or bracket before any operator does: "-2^2" is 4. A second
  // prefix in a row is refused by primary, so a negative argument needs brackets: "LOG(-5)" gives
  // kLogOfNegative.
  void unary() {
    Tok prefix = tok;
    switch (prefix) {
      case Tok::Plus:
      case Tok::Minus:
      case Tok::Root:
      case Tok::Sin:
      case Tok::Cos:
      case Tok::Tan:
      case Tok::Log: next(); break;
      default: primary(); return;
    }
    primary();
    double& top = stack.back();
    switch (prefix) {
      case Tok::Minus: top = -top; break;
      case Tok::Root: top = std::sqrt(top); break;
      case Tok::Sin: top = std::sin(top); break;
      case Tok::Cos: top = std::cos(top); break;
      case Tok::Tan: top = std::tan(top); break;
      case Tok::Log: top = top < 0 ? kLogOfNegative : std::log(top); break;
      default: break;
    }
  }

  void primary() {
    if (tok == Tok::Open) {
      next();
      expression();
      if (tok != Tok::Close) throw Refusal{kMsgCalcMissingBracket};
      next();
      return;
    }
    if (tok != Tok::Number) throw Refusal{kMsgCalcUnknown};
    // Pushed before next, which overwrites value when the following token is a number too.
    push(value);
    next();
  }

  const char* at;
  Tok tok = Tok::End;
  double value = 0;
  int depth = 0;
  std::vector<double> stack;
};

}  // namespace

CalcOutcome calcEvaluate(const char* text) {
  CalcOutcome outcome;
  try {
    // A null text counts as empty, which primary refuses because it finds no number.
    outcome.value = Evaluator(text ? text : "").run();
    outcome.ok = true;
  } catch (const Refusal& refusal) {
    outcome.message = refusal.message;
  }
  return outcome;
}

std::string calcValueText(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.15g", value == 0 ? 0.0 : value);  // no "-0"
  return text;
}

std::string calcMemoryText(double value) {
  if (value == 0) return "0";
  if (calcValueText(value).size() >= 16) return kMsgCalcTooLarge;
  char text[40];
  // "%g" keeps six significant digits, so 1234567 becomes "1.23457e+06" and is not grouped. The
  // sign is left off until the end, so that the test below sees digits only.
  std::snprintf(text, sizeof text, "%g", std::fabs(value));
  std::string shown = text;
  // Only a run of digits is grouped: "1e+06" stays as it is.
  if (shown.size() >= 4 && shown.find_first_not_of("0123456789") == std::string::npos) {
    // The length of the first group: "12345" has 5 % 3 = 2 and gives "12,345"; "123456" has
    // remainder 0, takes 3 and gives "123,456".
    size_t lead = shown.size() % 3 == 0 ? 3 : shown.size() % 3;
    std::string grouped(shown, 0, lead);
    for (size_t at = lead; at < shown.size(); at += 3) {
      grouped += ',';
      grouped.append(shown, at, 3);
    }
    shown = grouped;
  }
  std::string result(value < 0 ? 1 : 0, '-');
  result += shown;
  return result;
}
