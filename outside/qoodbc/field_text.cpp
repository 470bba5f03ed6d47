// Exercised by tests/qoodbc/server_table_test.cpp.
#include "outside/qoodbc/field_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace qoodbc {
namespace {

// Turns the bytes of a record's field into server text and back, with one switch on the field type
// in each direction. fieldText gives no text for an empty value, and putFieldText stores the empty
// value when it gets no text. Empty is the smallest integer for int, big int, date, time and
// timestamp fields, and minus infinity for doubles. Short and bool fields have no empty value:
// NULL is stored there as 0 and reads back as "0".
constexpr int32_t kEmpty32 = std::numeric_limits<int32_t>::min();
constexpr int64_t kEmpty64 = std::numeric_limits<int64_t>::min();

// Copies the bytes instead of casting the pointer, because a field's offset need not be aligned
// for T.
template <class T>
T load(const char* at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

template <class T>
void store(char* at, T value) {
  std::memcpy(at, &value, sizeof value);
}

// The digits of a date or time text run together: "2024-03-05 07:08:09.5"
// gives 20240305070809 for 14 digits wanted (a fraction after them is
// dropped). Fewer digits than wanted fail.
bool digitsOf(const std::string& text, int wanted, int64_t& value) {
  value = 0;
  int taken = 0;
  for (char c : text) {
    if (taken == wanted) break;
    if (c < '0' || c > '9') continue;
    value = value * 10 + (c - '0');
    ++taken;
  }
  return taken == wanted;
}

// Takes the lowest two digits of n, so callers divide first: 20240305 / 100 is 202403, which gives
// "03" for the month.
std::string twoDigits(int64_t n) {
  char text[4];
  std::snprintf(text, sizeof text, "%02d", static_cast<int>(n % 100));
  return text;
}

std::string dateText(int64_t date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-", static_cast<int>(date / 10000));
  return text + twoDigits(date / 100) + "-" + twoDigits(date);
}

std::string timeText(int64_t time) { return twoDigits(time / 10000) + ":" + twoDigits(time / 100) + ":" + twoDigits(time); }

// Fixed-width text cut to the field, never inside a two-byte character.
void putText(char* at, int size, const std::string& text) {
  // The zeros after a short text are what fieldText finds its end by; a text as wide as the field
  // has none.
  std::memset(at, 0, static_cast<size_t>(size));
  size_t length = 0;
  while (length < text.size()) {
    // A byte from 0x81 on counts as a pair with the byte after it. Three such pairs in a field of
    // 5 bytes leave 4 bytes copied and the last one zero.
    size_t step = static_cast<unsigned char>(text[length]) >= 0x81 && length + 1 < text.size() ? 2 : 1;
    if (length + step > static_cast<size_t>(size)) break;
    length += step;
  }
  std::memcpy(at, text.data(), length);
}

}  // namespace

bool carriedType(int type) {
  switch (type) {
    case kFieldShort:
    case kFieldInt:
    case kFieldDouble:
    case kFieldDate:
    case kFieldTime:
    case kFieldBool:
    case kFieldBigInt:
    case kFieldTimestamp:
    case kFieldText: return true;
    default: return false;
  }
}

std::optional<std::string> fieldText(const TableField& field, const char* record) {
  const char* at = record + field.offset;
  switch (field.type) {
    case kFieldShort: return std::to_string(load<int16_t>(at));
    case kFieldBool: return std::string(*at ? "1" : "0");
    case kFieldInt: {
      int32_t v = load<int32_t>(at);
      if (v == kEmpty32) return std::nullopt;
      return std::to_string(v);
    }
    case kFieldBigInt: {
      int64_t v = load<int64_t>(at);
      if (v == kEmpty64) return std::nullopt;
      return std::to_string(v);
    }
    case kFieldDouble: {
      double v = load<double>(at);
      if (std::isinf(v) && v < 0) return std::nullopt;
      char text[40];
      // Seventeen significant digits bring back the same double when the text is read again.
      std::snprintf(text, sizeof text, "%.17g", v);
      return std::string(text);
    }
    case kFieldDate: {
      int32_t v = load<int32_t>(at);
      // Zero is no date and also counts as empty, while in a time field 0 is midnight and gives
      // "00:00:00".
      if (v == kEmpty32 || v <= 0) return std::nullopt;
      return dateText(v);
    }
    case kFieldTime: {
      int32_t v = load<int32_t>(at);
      if (v == kEmpty32 || v < 0) return std::nullopt;
      return timeText(v);
    }
    case kFieldTimestamp: {
      int64_t v = load<int64_t>(at);
      if (v == kEmpty64 || v <= 0) return std::nullopt;
      // 20240305070809 splits into the date 20240305 and the time 70809, which gives "2024-03-05
      // 07:08:09".
      return dateText(v / 1000000) + " " + timeText(v % 1000000);
    }
    // The length is bounded by the field, since a text that fills it has no closing zero.
    case kFieldText: return std::string(at, strnlen(at, static_cast<size_t>(field.size)));
    default: return std::nullopt;
  }
}

void putFieldText(const TableField& field, char* record, const std::optional<std::string>& text) {
  char* at = record + field.offset;
  int64_t digits = 0;
  switch (field.type) {
    case kFieldShort: store<int16_t>(at, text ? static_cast<int16_t>(std::atoi(text->c_str())) : 0); break;
    case kFieldBool: *at = text && (*text == "1" || *text == "t" || *text == "true" || *text == "T") ? 1 : 0; break;
    case kFieldInt: store<int32_t>(at, text ? static_cast<int32_t>(std::atol(text->c_str())) : kEmpty32); break;
    case kFieldBigInt: store<int64_t>(at, text ? std::atoll(text->c_str()) : kEmpty64); break;
    case kFieldDouble:
      store<double>(at, text ? std::strtod(text->c_str(), nullptr) : -std::numeric_limits<double>::infinity());
      break;
    case kFieldDate:
      // "2024-03-05" becomes 20240305; a text with fewer than eight digits is stored as empty,
      // like NULL.
      store<int32_t>(at, text && digitsOf(*text, 8, digits) ? static_cast<int32_t>(digits) : kEmpty32);
      break;
    case kFieldTime:
      store<int32_t>(at, text && digitsOf(*text, 6, digits) ? static_cast<int32_t>(digits) : kEmpty32);
      break;
    case kFieldTimestamp: store<int64_t>(at, text && digitsOf(*text, 14, digits) ? digits : kEmpty64); break;
    case kFieldText: putText(at, field.size, text ? *text : std::string()); break;
    default: break;
  }
}

}  // namespace qoodbc
