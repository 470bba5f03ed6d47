// Display text of stored values.
// Exercised by tests/core/value_text_test.cpp.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/date_time.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/read_as.h"
#include "core/value_text.h"
#include "core/value_type.h"

namespace {

// The widest fraction a real is written with.
const int kMaxDecimals = 100;

// Puts "," between each group of three digits of the integer part, counted
// from the units digit; a leading "-" and the fraction stay as they are.
void insertThousands(std::string& number) {
  // For "-1234567.5" begin is 1 and end is 8, the position of the point. Commas go in before
  // positions 2 and 5, where 6 and 3 digits remain, giving "-1,234,567.5".
  size_t begin = number[0] == '-' ? 1 : 0;
  size_t end = number.find('.');
  if (end == std::string::npos) end = number.size();
  std::string grouped = number.substr(0, begin);
  for (size_t i = begin; i < end; ++i) {
    // Without i > begin, "123" would start with a comma, since three digits remain at its first
    // digit too.
    if (i > begin && (end - i) % 3 == 0) grouped += ',';
    grouped += number[i];
  }
  grouped += number.substr(end);
  number = grouped;
}

// printf into a text sized for the result, whatever the value's magnitude.
std::string printed(const char* format, int decimals, double value) {
  // Most numbers fit a small buffer: formatted once, not measured first.
  char small[64];
  // snprintf returns the length the whole text needs even when it had to cut it, so one call tells
  // both whether the buffer sufficed and how large a string to make. 1.5 with 100 decimals needs
  // 102 characters and takes the second call.
  int length = std::snprintf(small, sizeof small, format, decimals, value);
  if (length <= 0) return std::string();
  // The comparison is strict because the closing zero takes one of the 64 bytes: 63 characters
  // fit, 64 do not.
  if (length < static_cast<int>(sizeof small)) return std::string(small, static_cast<size_t>(length));
  std::string text(static_cast<size_t>(length), '\0');
  // The size passed counts the closing zero, which lands on the string's own terminator.
  std::snprintf(text.data(), text.size() + 1, format, decimals, value);
  return text;
}

// A zero that is not to be shown is blank; a shown one with 2 decimals is "0.00".
std::string zeroText(int decimals, bool show) {
  if (!show) return std::string();
  std::string text = "0";
  if (decimals > 0) {
    text += '.';
    text.append(static_cast<size_t>(decimals), '0');
  }
  return text;
}

}  // namespace

cString formatValueToStr(const void* value, unsigned short type, int decimals, unsigned short format, int mode) {
  if (type != TYPE_DOUBLE) decimals = 0;
  // printf takes a negative precision as none given and would write six decimals, so it is raised
  // to 0 first.
  if (decimals < 0) decimals = 0;
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;
  const char* empty = (mode & VALUE_MODE_EMPTY_BLANK) ? "" : "?";
  bool showZero = (mode & VALUE_MODE_SHOW_ZERO) || (format & FORMAT_SHOW_ZERO);
  // The type is checked before the pointer, so an unknown type leaves its message even for a null
  // value.
  if (type < TYPE_SHORT || type > TYPE_BIGINT) {
    qoErrorSetMsg(kMsgUnknownType);
    return cString();
  }
  if (!value) return cString(empty);

  std::string text;
  bool separators = (format & FORMAT_THOUSANDS) != 0;
  switch (type) {
    case TYPE_SHORT: {
      int16_t v = readAs<int16_t>(value);
      text = v == 0 ? zeroText(0, showZero) : std::to_string(v);
      break;
    }
    case TYPE_INT: {
      int32_t v = readAs<int32_t>(value);
      // The smallest int marks "no value" and has to be caught here, or to_string would print it
      // as an ordinary number.
      if (v == QO_EMPTY_INT) return cString(empty);
      text = v == 0 ? zeroText(0, showZero) : std::to_string(v);
      break;
    }
    case TYPE_BIGINT: {
      int64_t v = readAs<int64_t>(value);
      if (v == QO_EMPTY_BIGINT) return cString(empty);
      text = v == 0 ? zeroText(0, showZero) : std::to_string(v);
      break;
    }
    case TYPE_DOUBLE: {
      double v = readAs<double>(value);
      if (std::isinf(v)) return cString(empty);
      if (v == 0) {
        text = zeroText(decimals, showZero);
      } else if (v > 999999999999999.0) {
        text = printed("%.*g", decimals, v);
        // %g may write an exponent, whose digits must not be grouped. In this branch decimals
        // counts significant digits, not places after the point.
        separators = false;
      } else {
        text = printed("%.*f", decimals, v);
      }
      break;
    }
    case TYPE_DATE:
      return dateString(readAs<int32_t>(value), format, 1);
    case TYPE_TIME:
      return timeString(readAs<int32_t>(value), format, 1);
    case TYPE_BOOL:
      return cString(readAs<char>(value) ? "*" : "");
  }
  // A suppressed zero is empty and a NaN prints as a word; neither may reach the grouping.
  if (separators && !text.empty() && std::isdigit(static_cast<unsigned char>(text.back())))
    insertThousands(text);
  return cString(text.c_str());
}

cString dateString(LONG date, unsigned short format, int validate) {
  if (date == 0) return cString();
  if (validate && !qoCheckDate(date)) return cString();
  // The date is one decimal number, YYYYMMDD: 20240315 splits into 2024, 3 and 15.
  int year = date / 10000, month = date / 100 % 100, day = date % 100;
  char sep = (format & FORMAT_DATE_SLASH) ? '/' : '.';
  char text[48];
  if (format & FORMAT_MONTH_FIRST)
    std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", month, sep, day, sep, year);
  else if (format & FORMAT_DAY_FIRST)
    std::snprintf(text, sizeof text, "%02d%c%02d%c%04d", day, sep, month, sep, year);
  else
    std::snprintf(text, sizeof text, "%04d%c%02d%c%02d", year, sep, month, sep, day);
  return cString(text);
}

cString timeString(LONG time, int /*format*/, int validate) {
  // Zero is midnight here, not a missing value as in dateString.
  if (time == 0) return cString("00:00:00");
  if (validate && !qoCheckTime(time)) return cString();
  int hour, minute, second;
  dbGetHMS(time, &hour, &minute, &second);
  char text[48];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, minute, second);
  return cString(text);
}

cString qoFieldValueText(const char* field, unsigned short type, int width, int decimals, unsigned short format,
                         int mode) {
  if (!field) return cString();
  switch (type) {
    case TYPE_STR: {
      // Text that fills its field has no closing zero, so width is tested before each byte is
      // read.
      int length = 0;
      while (length < width && field[length]) ++length;
      return cString(std::string(field, length).c_str());
    }
    case TYPE_BOOL:
      return cString(field[0] ? "*" : "");
    case TYPE_TEXT:
      return cString(readAs<uint32_t>(field) ? "글" : "");
    case TYPE_IMAGE:
      return cString(readAs<uint32_t>(field) ? "그림" : "");
    case TYPE_OLE:
      return cString(readAs<uint32_t>(field) ? "OLE object" : "");
    // A timestamp also lands here; its code 8 is above the formatter's range, so it gives "" and
    // the unknown-type message.
    default:
      return formatValueToStr(field, type, decimals, format, mode);
  }
}
