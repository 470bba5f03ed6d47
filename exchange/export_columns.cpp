// Exercised by tests/exchange/text_export_test.cpp.
// Exercised by tests/exchange/dbase_export_test.cpp.
#include "exchange/export_columns.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "core/little_endian.h"
#include "core/value_text.h"
#include "core/value_type.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"

namespace {

// Turns the stored bytes of a record into the values that the dBASE, text and spreadsheet exports
// write. exportFields settles which fields go out; for each form, one function then describes the
// column and another produces its value. The value functions share the typed readers at the top,
// and numbers pass the zero-or-empty test before they are formatted. No state is kept between
// calls, so each result depends only on the field, the record and the width passed in.
bool holdsBlob(uint16_t type) { return type == TYPE_TEXT || type == TYPE_IMAGE || type == TYPE_OLE; }

// Reads two bytes for a short, one for a boolean and four for other types, dates and times
// included. Eight-byte types must go through storedBig or storedReal, or half of the value would
// be lost.
int32_t storedInt(const cFld& field, const char* record) {
  const unsigned char* at = reinterpret_cast<const unsigned char*>(record + field.offset);
  if (field.type == TYPE_SHORT) return qole::getI16(at);
  if (field.type == TYPE_BOOL) return *at;
  return qole::getI32(at);
}
int64_t storedBig(const cFld& field, const char* record) {
  int64_t v;
  // Copied rather than read through a cast pointer, because a field may start at an offset that is
  // not aligned for eight bytes.
  std::memcpy(&v, record + field.offset, 8);
  return v;
}
double storedReal(const cFld& field, const char* record) {
  double v;
  std::memcpy(&v, record + field.offset, 8);
  return v;
}
// A formatter's text; an empty cString holds no bytes at all.
std::string textOf(const cString& text) { return text.data() ? std::string(text.data()) : std::string(); }

bool isWide(uint16_t type) { return type == TYPE_BIGINT || type == TYPE_TIMESTAMP; }

// Zero or the empty value: the exports write no number for them.
bool isZeroOrEmpty(const cFld& field, const char* record) {
  if (field.type == TYPE_DOUBLE) {
    double v = storedReal(field, record);
    return v == 0.0 || v == QO_EMPTY_DOUBLE;
  }
  if (isWide(field.type)) {
    int64_t v = storedBig(field, record);
    return v == 0 || v == QO_EMPTY_BIGINT;
  }
  int32_t v = storedInt(field, record);
  // The empty marker is compared only for the four-byte types; a short or a boolean counts as
  // empty only when it is 0.
  return v == 0 || (field.type != TYPE_SHORT && field.type != TYPE_BOOL && v == QO_EMPTY_INT);
}

std::string decimalOf(int64_t v) {
  // The longest value, -9223372036854775808, takes 20 characters. to_chars writes no terminating
  // NUL, so the end comes from r.ptr.
  char buffer[24];
  auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// The plain number of an integer-like field.
std::string plainNumber(const cFld& field, const char* record) {
  return decimalOf(isWide(field.type) ? storedBig(field, record) : storedInt(field, record));
}

// Only reals and big integers go through the formatter. The other types, dates and times among
// them, come out as their stored integer in decimal.
std::string formattedNumber(const cFld& field, const char* record) {
  if (field.type == TYPE_DOUBLE) {
    double v = storedReal(field, record);
    return textOf(formatValueToStr(&v, TYPE_DOUBLE, field.decimals, 0, 0));
  }
  if (field.type == TYPE_BIGINT) {
    int64_t v = storedBig(field, record);
    return textOf(formatValueToStr(&v, TYPE_BIGINT, 0, 0, 0));
  }
  return plainNumber(field, record);
}

// Adds the decimals and one place for the point: width 10 with 2 decimals becomes 13, and with
// none it stays 10.
int withDecimals(int width, const cFld& field) { return field.decimals ? width + field.decimals + 1 : width; }

}  // namespace

std::vector<const cFld*> exportFields(const cTable& table, const cArrayInt& fields) {
  std::vector<const cFld*> out;
  int n = fields.count() ? fields.count() : table.fldCount();
  for (int i = 0; i < n; ++i) {
    int number = fields.count() ? fields[i] : i;
    // A number outside the table is dropped without a message, so the result can be shorter than
    // the request, or empty.
    const cFld* field = number >= 0 && number < table.fldCount() ? table.getFld(number) : nullptr;
    if (field && !holdsBlob(field->type)) out.push_back(field);
  }
  return out;
}

void appendStoredText(std::string& out, const char* bytes, int size) {
  // The search stops at the field's size, since text that fills the field completely has no NUL
  // after it.
  const char* end = static_cast<const char*>(std::memchr(bytes, 0, static_cast<size_t>(size)));
  size_t n = end ? static_cast<size_t>(end - bytes) : static_cast<size_t>(size);
  size_t at = out.size();
  out.append(bytes, n);
  // Starts at the old end of out, so line breaks the caller put there earlier are kept.
  for (size_t i = at; i < out.size(); ++i)
    if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
}

char dbaseLetter(const cFld& field) {
  if (field.type == TYPE_STR) return 'C';
  if (field.type == TYPE_DATE) return 'D';
  return 'N';
}

int dbaseWidth(const cFld& field) {
  switch (field.type) {
    case TYPE_STR:
      // The descriptor keeps the width in one byte.
      return field.size > 255 ? 255 : field.size;
    case TYPE_DATE:
      return 8;
    case TYPE_SHORT:
      return withDecimals(5, field);
    case TYPE_INT:
      return withDecimals(10, field);
    case TYPE_TIME:
      return withDecimals(8, field);
    case TYPE_BOOL:
      return withDecimals(1, field);
    default:
      // Reals, big integers and timestamps: 19 digits hold the largest 64-bit integer, though not
      // the sign of an equally long negative one.
      return withDecimals(19, field);
  }
}

void putDbaseValue(char* out, int width, const cFld& field, const char* record) {
  // The blanks are the result for a false boolean and for a zero or empty number, which return
  // below without writing anything.
  std::memset(out, ' ', static_cast<size_t>(width));
  if (field.type == TYPE_STR) {
    std::string text;
    appendStoredText(text, record + field.offset, field.size);
    size_t n = text.size() < static_cast<size_t>(width) ? text.size() : static_cast<size_t>(width);
    // A two-byte character cut by the width becomes a blank.
    size_t whole = 0;
    for (size_t i = 0; i < n;) {
      // The pair is recognised against the whole text, not the cut length. With width 2 and a
      // one-byte character followed by a two-byte one, the second step would reach 3, so one byte
      // is copied and a blank stays.
      size_t step = static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size() ? 2 : 1;
      if (i + step > n) break;
      i += step;
      whole = i;
    }
    std::memcpy(out, text.data(), whole);
    return;
  }
  if (field.type == TYPE_BOOL) {
    if (record[field.offset]) out[0] = '1';
    return;
  }
  if (isZeroOrEmpty(field, record)) return;
  std::string text;
  if (field.type == TYPE_DOUBLE) {
    char buffer[512];
    // Writes six decimals whatever the field's own setting: 1.5 becomes "1.500000". The longest
    // finite double needs 317 characters, so it fits the buffer.
    int n = std::snprintf(buffer, sizeof buffer, "%lf", storedReal(field, record));
    text.assign(buffer, n > 0 ? static_cast<size_t>(n < 511 ? n : 511) : 0);
  } else {
    text = plainNumber(field, record);
  }
  // Numbers are right-aligned: "123" in width 5 starts at byte 2. Longer text keeps its first
  // width bytes, so nothing is written past the column.
  if (text.size() >= static_cast<size_t>(width)) {
    std::memcpy(out, text.data(), static_cast<size_t>(width));
  } else {
    std::memcpy(out + width - static_cast<int>(text.size()), text.data(), text.size());
  }
}

// Only a real gains room for its decimals here, unlike in dbaseWidth, where every numeric type
// does.
int textColumnWidth(const cFld& field) {
  switch (field.type) {
    case TYPE_STR:
      return field.size;
    case TYPE_DOUBLE:
      return withDecimals(19, field);
    case TYPE_SHORT:
      return 5;
    case TYPE_INT:
      return 10;
    case TYPE_DATE:
      return 10;
    case TYPE_TIME:
      return 8;
    case TYPE_BOOL:
      return 1;
    default:
      return 19;
  }
}

void appendTextValue(std::string& out, const cFld& field, const char* record, int width) {
  if (field.type == TYPE_STR) {
    appendStoredText(out, record + field.offset, field.size);
    return;
  }
  // The text forms write "0" where the dBASE form leaves the column blank, and this covers empty
  // dates and times as well.
  if (isZeroOrEmpty(field, record)) {
    out.push_back('0');
    return;
  }
  std::string text = formattedNumber(field, record);
  // Reals and big integers are cut to their column; the fixed-width form
  // cuts every number to its column itself.
  bool cut = field.type == TYPE_DOUBLE || field.type == TYPE_BIGINT;
  if (cut && text.size() > static_cast<size_t>(width)) text.resize(static_cast<size_t>(width));
  out += text;
}

// Dates, times, booleans and timestamps are declared "char" like strings, so sheetValue may return
// an empty text for an empty date, time or timestamp.
const char* sheetColumnType(const cFld& field) {
  if (field.type == TYPE_INT || field.type == TYPE_BIGINT || field.type == TYPE_SHORT) return "int";
  if (field.type == TYPE_DOUBLE) return "double";
  return "char";
}

std::string sheetValue(const cFld& field, const char* record) {
  switch (field.type) {
    case TYPE_SHORT:
    case TYPE_INT:
    case TYPE_BIGINT:
    case TYPE_DOUBLE:
      return isZeroOrEmpty(field, record) ? std::string("0") : formattedNumber(field, record);
    case TYPE_DATE:
    case TYPE_TIME: {
      int32_t v = storedInt(field, record);
      // The formatter writes nothing for these, and would leave a message.
      if (v == QO_EMPTY_INT || (v == 0 && field.type == TYPE_DATE)) return std::string();
      // A time of 0 still reaches the formatter, while a date of 0 has already returned as empty.
      return textOf(formatValueToStr(&v, field.type, 0, field.format, 0));
    }
    case TYPE_BOOL:
      return record[field.offset] ? "1" : "0";
    case TYPE_TIMESTAMP: {
      int64_t v = storedBig(field, record);
      return v == QO_EMPTY_TIMESTAMP || v == 0 ? std::string() : decimalOf(v);
    }
    case TYPE_STR: {
      const char* bytes = record + field.offset;
      const char* end = static_cast<const char*>(std::memchr(bytes, 0, field.size));
      // Unlike appendStoredText, this keeps CR and LF, so a cell's text can hold line breaks.
      return std::string(bytes, end ? static_cast<size_t>(end - bytes) : field.size);
    }
    default:
      return std::string();
  }
}
