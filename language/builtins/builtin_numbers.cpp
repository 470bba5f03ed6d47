// The number built-ins: absolute value, trigonometry, exponent and
// logarithms, powers and roots, rounding and digits by decimal place,
// random numbers, colours, the null test and the comparison of reals at a
// number of decimals. The null real (minus infinity) goes through every
// one-argument function untouched.
// Exercised by tests/language/builtins/builtin_dates_test.cpp.
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "core/messages.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/builtins/builtin_random.h"
#include "language/executor/executor.h"
#include "language/executor/place_digits.h"

namespace {

bool isNull(double value) { return value == QO_EMPTY_DOUBLE; }

// Runs a function of the math library and reports what it flags (a domain
// error, an overflow, an underflow) as the math-error handler does: a
// run-time error of the running procedure. A finite result well clear of
// the smallest normal real raised none of the three, so only a result that
// is not (infinite, not a number, zero or tiny) is worked out again with the
// floating-point flags cleared and looked at: touching the flags costs more
// than most of these functions.
template <class F>
double reported(const char* name, F compute) {
  double value = compute();
  if (std::isfinite(value) && std::fabs(value) >= 2 * DBL_MIN) return value;
  std::feclearexcept(FE_ALL_EXCEPT);
  value = compute();
  int raised = std::fetestexcept(FE_INVALID | FE_OVERFLOW | FE_UNDERFLOW);
  if (raised & FE_INVALID) qoMathError(name, MATH_DOMAIN);
  if (raised & FE_OVERFLOW) qoMathError(name, MATH_OVERFLOW);
  if (raised & FE_UNDERFLOW) qoMathError(name, MATH_UNDERFLOW);
  return value;
}

// One real in, one real out; the null real gives the null real.
template <double (*F)(double)>
void unary(const BuiltinCall& call, BuiltinResult& r, const char* name) {
  BuiltinArgs a(call);
  double x = a.real();
  r.real = isNull(x) ? QO_EMPTY_DOUBLE : reported(name, [x] { return F(x); });
}

double absolute(double x) { return x < 0 ? x * -1 : x; }
double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }
double tangent(double x) { return std::tan(x); }
double arcTangent(double x) { return std::atan(x); }
double exponent(double x) { return std::exp(x); }

void abs(const BuiltinCall& call, BuiltinResult& r) { unary<absolute>(call, r, "fabs"); }
void sin(const BuiltinCall& call, BuiltinResult& r) { unary<sine>(call, r, "sin"); }
void cos(const BuiltinCall& call, BuiltinResult& r) { unary<cosine>(call, r, "cos"); }
void tan(const BuiltinCall& call, BuiltinResult& r) { unary<tangent>(call, r, "tan"); }
void atan(const BuiltinCall& call, BuiltinResult& r) { unary<arcTangent>(call, r, "atan"); }
void exp(const BuiltinCall& call, BuiltinResult& r) { unary<exponent>(call, r, "exp"); }

// Arc sine and cosine refuse values outside -1..1 with their own message.
void arc(const BuiltinCall& call, BuiltinResult& r, double (*f)(double), const char* refused) {
  BuiltinArgs a(call);
  double x = a.real();
  if (isNull(x)) {
    r.real = QO_EMPTY_DOUBLE;
    return;
  }
  if (x < -1 || x > 1) call.executor->runtimeError(refused);
  r.real = f(x);
}
void acos(const BuiltinCall& call, BuiltinResult& r) {
  arc(call, r, [](double x) { return std::acos(x); }, kMsgAcosOutOfRange);
}
void asin(const BuiltinCall& call, BuiltinResult& r) {
  arc(call, r, [](double x) { return std::asin(x); }, kMsgAsinOutOfRange);
}

void logarithm(const BuiltinCall& call, BuiltinResult& r, double (*f)(double)) {
  BuiltinArgs a(call);
  double x = a.real();
  if (isNull(x)) {
    r.real = QO_EMPTY_DOUBLE;
    return;
  }
  if (x <= 0) call.executor->runtimeError(kMsgPositiveRootOnly);
  r.real = f(x);
}
void log(const BuiltinCall& call, BuiltinResult& r) {
  logarithm(call, r, [](double x) { return std::log(x); });
}
void log10(const BuiltinCall& call, BuiltinResult& r) {
  logarithm(call, r, [](double x) { return std::log10(x); });
}

// The built-ins of two reals to a real: each a function of the values,
// which the decoded loop may call straight (setRealBuiltin), and its
// handler reading the two values from the argument words.
bool eitherNull(double a, double b) { return isNull(a) || isNull(b); }
bool hasFraction(double x) { return std::fmod(x, 1.0) != 0; }

double arcTangent2(cExecutor&, double a, double b) {
  return eitherNull(a, b) ? QO_EMPTY_DOUBLE : reported("atan2", [a, b] { return std::atan2(a, b); });
}

double power(cExecutor& executor, double a, double b) {
  if (eitherNull(a, b)) return QO_EMPTY_DOUBLE;
  if (a <= 0 && hasFraction(b)) executor.runtimeError(kMsgNonPositiveFractionalPower);
  return reported("pow", [a, b] { return std::pow(a, b); });
}

// The n-th root by Newton's iteration from a / 10.
double nthRoot(cExecutor& executor, double a, double n) {
  if (eitherNull(a, n)) return QO_EMPTY_DOUBLE;
  if (n <= 0) executor.runtimeError(kMsgPositiveRootOnly);
  if (a < 0 && hasFraction(n)) executor.runtimeError(kMsgNegativeFractionalRoot);
  if (a < 0 && std::fmod(std::trunc(n), 2.0) == 0) executor.runtimeError(kMsgNegativeEvenRoot);
  if (a == 0) return 0;
  double x = a / 10;
  for (int step = 0; step < 99; ++step) {
    double power = std::pow(x, n);
    if (std::fabs(a - power) <= 1e-15) break;
    x += (a - power) / (n * std::pow(x, n - 1));
  }
  return x;
}

double largerOf(cExecutor&, double a, double b) { return b < a ? a : b; }
double smallerOf(cExecutor&, double a, double b) { return b > a ? a : b; }

template <RealBuiltin F>
void onTwoReals(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs args(call);
  double a = args.real();
  double b = args.real();
  r.real = F(*call.executor, a, b);
}

void atPlace(const BuiltinCall& call, BuiltinResult& r, PlaceRounding how) {
  BuiltinArgs a(call);
  double value = a.real();
  int32_t place = a.integer();
  r.real = roundAtPlace(value, place, how);
}
void round(const BuiltinCall& call, BuiltinResult& r) { atPlace(call, r, PlaceRounding::kHalfAwayFromZero); }
void ceil(const BuiltinCall& call, BuiltinResult& r) { atPlace(call, r, PlaceRounding::kUp); }
void floor(const BuiltinCall& call, BuiltinResult& r) { atPlace(call, r, PlaceRounding::kDown); }

void valueOfPlace(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  double value = a.real();
  int32_t place = a.integer();
  r.word = static_cast<uint32_t>(digitAtPlace(value, place));
}

void random(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  int32_t low = a.integer();
  int32_t high = a.integer();
  r.word = static_cast<uint32_t>(builtinRandom(low, high));
}

void rgb(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  uint32_t red = static_cast<uint32_t>(a.integer()) & 0xFF;
  uint32_t green = static_cast<uint32_t>(a.integer()) & 0xFF;
  uint32_t blue = static_cast<uint32_t>(a.integer()) & 0xFF;
  r.word = red | green << 8 | blue << 16;
}

// Each operand scaled to decimals + 1 digits, truncated, rounded at the
// last one; the difference of the two. Out-of-range products saturate.
int64_t scaledAt(double value, double scale) {
  double scaled = std::trunc(value * scale);
  int64_t whole = scaled >= 9.2e18 ? INT64_MAX - 5 : scaled <= -9.2e18 ? INT64_MIN : static_cast<int64_t>(scaled);
  return (whole + 5) / 10;
}
void compare(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs args(call);
  double a = args.real();
  double b = args.real();
  int32_t decimals = args.integer();
  decimals = decimals < 0 ? 0 : decimals > 9 ? 9 : decimals;
  double scale = std::pow(10.0, decimals + 1);
  r.wide = static_cast<uint64_t>(scaledAt(a, scale) - scaledAt(b, scale));
}

void isNullReal(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  r.word = isNull(a.real());
}

}  // namespace

void installNumberBuiltins() {
  const BuiltinEntry entries[] = {
      {{6, -1}, abs},      {{7, -1}, acos},     {{8, -1}, asin},       {{9, -1}, atan},      {{11, -1}, ceil},
      {{13, -1}, cos},     {{16, -1}, exp},     {{17, -1}, floor},     {{19, -1}, log},      {{20, -1}, log10},
      {{22, -1}, random},  {{24, -1}, round},   {{25, -1}, sin},       {{28, -1}, tan},      {{29, -1}, valueOfPlace},
      {{107, -1}, rgb},    {{131, -1}, compare}, {{464, -1}, isNullReal},
  };
  installBuiltins(entries);
  const struct {
    int32_t number;
    BuiltinHandler handler;
    RealBuiltin function;
  } reals[] = {
      {10, onTwoReals<arcTangent2>, arcTangent2}, {18, onTwoReals<largerOf>, largerOf}, {21, onTwoReals<power>, power},
      {23, onTwoReals<nthRoot>, nthRoot},         {26, onTwoReals<smallerOf>, smallerOf},
  };
  for (const auto& real : reals) {
    setBuiltinHandler(real.number, real.handler);
    setRealBuiltin(real.number, real.function);
  }
}
