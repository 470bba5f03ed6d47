// Parsing of typed text into stored values.
// Exercised by tests/core/value_text_test.cpp.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "core/app_message_box.h"
#include "core/date_time.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "core/value_text.h"
#include "core/value_type.h"
#include "platform/ui/message_box.h"

namespace {

// Dates and times are read from the first 20 bytes of their text.
const int kDateTextBytes = 20;

// The cast keeps bytes from 0x80 up from turning into negative numbers where char is signed.
bool isWhite(char c) { return qoIsWhiteChar(static_cast<unsigned char>(c)) != 0; }

// The parser's message: the text in quotes, a line feed, then the reason.
int failQuoting(const char* text, const char* reason) {
  std::string message = "\"";
  message += text ? text : "";
  message += "\"\n";
  message += reason;
  return qoErrorSetMsg(message.c_str());
}

// What the integer parsers collect from a text.
struct Digits {
  // Value is the starting state, so a text with nothing but a sign or commas counts as 0.
  enum Result { Value, Empty, Bad } result = Value;
  bool negative = false;
  bool overflow = false;  // beyond the limit
  // Kept apart from the sign and never above the limit, so the caller can convert and negate it
  // without overflow.
  uint64_t magnitude = 0;
};

// Reads a whole integer text: leading white skipped, "," skipped, one sign as
// the first collected character, digits accumulated with an overflow check
// against limit; "?" before any bad byte makes the empty value.
Digits collectDigits(const char* text, uint64_t limit) {
  Digits d;
  const char* p = text;
  while (*p && isWhite(*p)) ++p;
  // Set by the first sign or digit. A comma does not set it, so ",-5" still reads as -5, while
  // "--5" and "5-" are bad.
  bool collected = false;
  for (; *p; ++p) {
    char c = *p;
    // This holds after digits too: "12?" is the empty value, not 12.
    if (c == '?') {
      d.result = Digits::Empty;
      return d;
    }
    if (c == ',') continue;
    if ((c == '+' || c == '-') && !collected) {
      d.negative = c == '-';
      collected = true;
    } else if (c >= '0' && c <= '9') {
      collected = true;
      unsigned digit = static_cast<unsigned>(c - '0');
      // Tests magnitude * 10 + digit > limit without computing it. With limit 2147483647 and
      // magnitude 214748364, digit 7 gives (limit - 7) / 10 = 214748364 and passes; digit 8 gives
      // 214748363 and overflows. The scan goes on after an overflow, so a later "?" or bad byte
      // still decides the result.
      if (d.overflow || d.magnitude > (limit - digit) / 10)
        d.overflow = true;
      else
        d.magnitude = d.magnitude * 10 + digit;
    } else {
      // Only leading white was skipped, so a blank after the digits ends here as well.
      d.result = Digits::Bad;
      return d;
    }
  }
  return d;
}

// Up to three numbers of a date or time text, closed by ". / - : ," or the
// end; blanks are ignored. False for any other byte or a fourth number.
bool collectParts(const char* text, int64_t parts[3]) {
  // Parts the text does not give stay 0, so "12:30" reads as 12, 30, 0.
  parts[0] = parts[1] = parts[2] = 0;
  int count = 0;
  bool pending = false;
  int64_t current = 0;
  for (int i = 0; i < kDateTextBytes && text[i]; ++i) {
    char c = text[i];
    if (c == ' ') continue;
    if (c >= '0' && c <= '9') {
      // Digits past twelve are dropped. That keeps a part below 10^12, so the date parser's year *
      // 10000 stays far inside 64 bits.
      if (current < 100000000000LL) current = current * 10 + (c - '0');
      pending = true;
    } else if (std::strchr("./-:,", c)) {
      if (count == 3) return false;
      parts[count++] = current;
      current = 0;
      pending = false;
    } else {
      return false;
    }
  }
  // The last number has no separator after it and is stored here. After a closing separator, as in
  // "2024.3.15.", nothing is pending and the text still passes.
  if (pending) {
    if (count == 3) return false;
    parts[count++] = current;
  }
  return true;
}

}  // namespace

extern "C" int strToInt(const char* text) {
  if (!text) return 0;
  const char* p = text;
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + (*p - '0');
    // The cap is one above INT_MAX so that a negated value can reach INT_MIN exactly; a positive
    // one is brought down to INT_MAX below. Capping at each digit also keeps the 64-bit value from
    // overflowing on long texts.
    if (value > static_cast<int64_t>(INT_MAX) + 1) value = static_cast<int64_t>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

int qoParseShort(const char* text, int16_t* out) {
  *out = 0;
  // strToInt stops at the first other byte, so "12abc" gives 12 here while qoParseInt rejects it.
  // Texts beyond 32 bits come back as an int limit, which still fails the range test.
  int value = strToInt(text);
  if (value < SHRT_MIN || value > SHRT_MAX) return failQuoting(text, kMsgIntegerOutOfRange);
  *out = static_cast<int16_t>(value);
  return 1;
}

namespace {

// The integer parsers of both widths: a null or white text is 0, "?" the
// empty value, a bad byte or a value beyond ±limit fails with its reason.
template <class T>
int parseInteger(const char* text, T* out, T empty, const char* badReason, const char* rangeReason) {
  *out = 0;
  if (qoIsWhiteString(text)) return 1;
  // The positive maximum limits both signs, so "-2147483648" is out of range for an int. That
  // number is the empty value, which only "?" can produce.
  Digits d = collectDigits(text, static_cast<uint64_t>(std::numeric_limits<T>::max()));
  if (d.result == Digits::Empty) {
    *out = empty;
    return 1;
  }
  // Tested before the overflow, so a text with both faults is reported as not a number.
  if (d.result == Digits::Bad) return failQuoting(text, badReason);
  if (d.overflow) return failQuoting(text, rangeReason);
  T magnitude = static_cast<T>(d.magnitude);
  *out = d.negative ? -magnitude : magnitude;
  return 1;
}

}  // namespace

int qoParseInt(const char* text, int32_t* out) {
  return parseInteger<int32_t>(text, out, QO_EMPTY_INT, kMsgNotAnInteger, kMsgIntegerOutOfRange);
}

int qoParseBigInt(const char* text, int64_t* out) {
  return parseInteger<int64_t>(text, out, QO_EMPTY_BIGINT, kMsgNotABigInteger, kMsgBigIntegerOutOfRange);
}

int qoParseDouble(const char* text, double* out) {
  *out = 0.0;
  if (qoIsWhiteString(text)) return 1;
  const char* p = text;
  while (*p && isWhite(*p)) ++p;
  // The search covers the whole rest of the text, so unlike in the integer parsers a "?" counts
  // even after a bad byte.
  if (std::strchr(p, '?')) {
    *out = QO_EMPTY_DOUBLE;
    return 1;
  }
  std::string collected;
  for (; *p; ++p)
    if (*p != ',') collected += *p;
  char* end = nullptr;
  errno = 0;
  double value = std::strtod(collected.c_str(), &end);
  // strtod stops at the first byte it cannot use; anything left over, a trailing blank included,
  // makes the text fail.
  if (end != collected.c_str() + collected.size()) return failQuoting(text, kMsgNotAReal);
  *out = value;
  return 1;
}

int qoParseDate(const char* text, unsigned short format, int32_t* out) {
  *out = QO_EMPTY_DATE;
  if (!text) return 1;
  int64_t parts[3];
  if (!collectParts(text, parts)) {
    *out = 0;
    return failQuoting(text, kMsgBadDate);
  }
  // Without a format bit the order is year, month, day. When both bits are set, month first wins,
  // as it does in dateString.
  int64_t year = parts[0], month = parts[1], day = parts[2];
  if (format & FORMAT_MONTH_FIRST) {
    month = parts[0];
    day = parts[1];
    year = parts[2];
  } else if (format & FORMAT_DAY_FIRST) {
    day = parts[0];
    month = parts[1];
    year = parts[2];
  }
  // Packs the parts as YYYYMMDD: 2024, 3 and 15 give 20240315.
  int64_t value = year * 10000 + month * 100 + day;
  // A blank text or one of zeros succeeds and keeps the empty date stored at the top.
  if (value == 0) return 1;
  if (!qoCheckDate(value)) {
    *out = 0;
    return 0;
  }
  *out = static_cast<int32_t>(value);
  return 1;
}

int qoParseTime(const char* text, int32_t* out) {
  *out = QO_EMPTY_TIME;
  if (!text) return 1;
  int64_t parts[3];
  // The parts are compared only after collectParts succeeded. They cannot be negative, as "-" is a
  // separator. 9:05:07 is stored as 90507, and an empty text gives 0, midnight, whereas a null one
  // gives the empty time.
  if (!collectParts(text, parts) || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) {
    *out = 0;
    return failQuoting(text, kMsgBadTime);
  }
  *out = static_cast<int32_t>(parts[0] * 10000 + parts[1] * 100 + parts[2]);
  return 1;
}

namespace {

// Runs one parser and stores its value, or 0 when it fails.
template <class T, class Parser>
int storeParsed(void* out, Parser parse) {
  T value;
  int ok = parse(&value);
  if (!ok) value = 0;
  // Copied bytewise because out may point into a buffer at an address not aligned for T.
  std::memcpy(out, &value, sizeof value);
  return ok;
}

}  // namespace

int qoValueFromStr(void* out, const char* text, unsigned short type, unsigned short format) {
  switch (type) {
    case TYPE_SHORT:
      return storeParsed<int16_t>(out, [&](int16_t* v) { return qoParseShort(text, v); });
    case TYPE_INT:
      return storeParsed<int32_t>(out, [&](int32_t* v) { return qoParseInt(text, v); });
    case TYPE_DOUBLE:
      return storeParsed<double>(out, [&](double* v) { return qoParseDouble(text, v); });
    case TYPE_DATE:
      return storeParsed<int32_t>(out, [&](int32_t* v) { return qoParseDate(text, format, v); });
    case TYPE_TIME:
      return storeParsed<int32_t>(out, [&](int32_t* v) { return qoParseTime(text, v); });
    case TYPE_BIGINT:
      return storeParsed<int64_t>(out, [&](int64_t* v) { return qoParseBigInt(text, v); });
    case TYPE_BOOL:
      // Any text with at least one byte is true, "0" included; this matches the display forms "*"
      // and "".
      return storeParsed<char>(out, [&](char* v) {
        *v = text && *text ? 1 : 0;
        return 1;
      });
    default:
      return -1;
  }
}

namespace {

bool valueFromStr(char* out, const char* text, short type, short format, int outSize) {
  if (!out) {
    qoMessageBox(nullptr, kMsgNoBufferDesignate, nullptr, MB_ICONHAND, MB_ICONHAND | MB_OK);
    return false;
  }
  if (type == TYPE_STR) {
    // A negative outSize means the caller gave no size; with 0 nothing is written, yet the call
    // succeeds.
    if (outSize < 0)
      strCopy(out, text);
    else if (outSize > 0)
      strCopyToField(out, outSize, text);
    return true;
  }
  // Only -1, an unsupported type, is a failure here. A 0 from a parser has already stored zero and
  // set its message, so it passes as true.
  if (qoValueFromStr(out, text, static_cast<unsigned short>(type), static_cast<unsigned short>(format)) < 0) {
    qoErrorSetMsg(kMsgInvalidDataTypeInGetValueFromStr);
    return false;
  }
  return true;
}

}  // namespace

bool getValueFromStr(char* out, const char* text, short type, short format) {
  return valueFromStr(out, text, type, format, -1);
}

bool getValueFromStr(char* out, const char* text, short type, short format, int outSize) {
  return valueFromStr(out, text, type, format, outSize);
}
