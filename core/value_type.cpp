/*
 * Looks up value types in one fixed table and answers questions about them. A cType holds a code,
 * the index of its row and a name, all filled by set; size, dispSize and isValid then go through
 * row, which reports an error when there is no row. The display-format helpers turn format bits
 * into letters and back, reading the same bits differently for numbers and dates. The empty-value
 * test works on stored bytes and does not use the table.
 */
#include "core/value_type.h"

#include <cstring>

#include "core/date_time.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/read_as.h"
#include "core/str_functions.h"

// Rows are not in code order, so an index is not a code. A new row needs TYPE_TABLE_ROWS raised
// with it, as the lookups run to that count.
const TypeTableRow typeTable[TYPE_TABLE_ROWS] = {
    {"short", "short", TYPE_SHORT, 2, 5},
    {"정수", "int", TYPE_INT, 4, 10},
    {"큰정수", "bigint", TYPE_BIGINT, 8, 19},
    {"실수", "double", TYPE_DOUBLE, 8, 19},
    {"날짜", "date", TYPE_DATE, 4, 10},
    {"시간", "time", TYPE_TIME, 4, 8},
    {"timestamp", "timestamp", TYPE_TIMESTAMP, 8, 19},
    {"논리", "bool", TYPE_BOOL, 1, 1},
    {"글", "text", TYPE_TEXT, 4, 4},
    {"그림", "image", TYPE_IMAGE, 4, 4},
    {"문자", "str", TYPE_STR, 1, 1},
    {"문자들", "strs", TYPE_STRS, 4, 1},
    {"정수들", "ints", TYPE_INTS, 4, 1},
    {"실수들", "doubles", TYPE_DOUBLES, 4, 1},
    {"cString", "cString", TYPE_CSTRING, 4, 1},
    {"cImage", "cImage", TYPE_CIMAGE, 4, 1},
    {"cImages", "cImages", TYPE_CIMAGES, 4, 1},
};

namespace {

bool isNumberType(unsigned short code) {
  return code == TYPE_SHORT || code == TYPE_INT || code == TYPE_DOUBLE || code == TYPE_BIGINT;
}

// Null letters count as containing nothing.
bool contains(const char* text, char c) { return text && std::strchr(text, c) != nullptr; }

}  // namespace

cType::cType() : code_(0), index_(-1) {}

cType::cType(unsigned short code) : code_(0), index_(-1) { set(code); }

cType::cType(const char* name) : code_(0), index_(-1) { set(name); }

void cType::set(unsigned short code) {
  // The code is kept even when no row has it, as for TYPE_OLE; the type then has index -1 and a
  // blank name.
  code_ = code;
  index_ = -1;
  name_.setBlank();
  for (int i = 0; i < TYPE_TABLE_ROWS; ++i) {
    if (typeTable[i].code == code) {
      index_ = i;
      name_ = typeTable[i].korName;
      return;
    }
  }
}

void cType::set(const char* name) {
  code_ = 0;
  index_ = -1;
  for (int i = 0; i < TYPE_TABLE_ROWS; ++i) {
    // Either name selects the row, but the Korean one is what name() gives afterwards. An unknown
    // name leaves code 0 and index -1.
    if (strIsEqual(typeTable[i].korName, name) || strIsEqual(typeTable[i].engName, name)) {
      code_ = typeTable[i].code;
      index_ = i;
      name_ = typeTable[i].korName;
      return;
    }
  }
}

void cType::setForField(unsigned short code, unsigned short displayFormat) {
  set(code);
  // Only the name differs; code and index stay those of fixed-width text, so the sizes do too.
  if (code == TYPE_STR && displayFormat == 1) name_ = "서류";
}

cType& cType::operator=(unsigned short code) {
  set(code);
  return *this;
}

const TypeTableRow* cType::row() const {
  // The message is set on each failing call, so even a plain isValid or size query on an untabled
  // type changes the error state.
  if (index_ < 0 || index_ >= TYPE_TABLE_ROWS) {
    qoErrorSetMsg(kMsgInvalidType);
    return nullptr;
  }
  return &typeTable[index_];
}

int cType::isValid() const { return row() ? 1 : 0; }

unsigned short cType::size() const {
  const TypeTableRow* r = row();
  return r ? r->size : 0;
}

unsigned short cType::dispSize() const {
  const TypeTableRow* r = row();
  return r ? r->dispSize : 0;
}

cString cType::strFromFormat(char* /*text*/, unsigned short format) const {
  cString letters;
  if (isNumberType(code_)) {
    if (format & FORMAT_THOUSANDS) letters << ",";
    if (format & FORMAT_SHOW_ZERO) letters << "0";
  } else if (code_ == TYPE_DATE) {
    // One letter at most: month first wins when both bits are set. The slash bit has no letter.
    if (format & FORMAT_MONTH_FIRST)
      letters = "M";
    else if (format & FORMAT_DAY_FIRST)
      letters = "D";
  }
  return letters;
}

unsigned short cType::formatFromStr(const char* letters) const {
  unsigned short format = 0;
  // Bits 0x01 and 0x02 mean separators and zero for numbers but the part order for dates, so the
  // type has to decide. ",0" on a number gives 0x03; "D" on a date gives 0x02.
  if (isNumberType(code_)) {
    if (contains(letters, ',')) format |= FORMAT_THOUSANDS;
    if (contains(letters, '0')) format |= FORMAT_SHOW_ZERO;
  } else if (code_ == TYPE_DATE) {
    if (contains(letters, 'M'))
      format = FORMAT_MONTH_FIRST;
    else if (contains(letters, 'D'))
      format = FORMAT_DAY_FIRST;
  }
  return format;
}

bool qoIsEmptyValue(const void* value, unsigned short type, int width) {
  if (!value) return true;
  switch (type) {
    case TYPE_INT:
      return readAs<int32_t>(value) == QO_EMPTY_INT;
    case TYPE_DATE:
      return !qoCheckDate(readAs<int32_t>(value), false);
    case TYPE_TIME:
      return !qoCheckTime(readAs<int32_t>(value), false);
    case TYPE_BIGINT:
    case TYPE_TIMESTAMP:
      return readAs<int64_t>(value) == QO_EMPTY_BIGINT;
    case TYPE_DOUBLE:
      return readAs<double>(value) == QO_EMPTY_DOUBLE;
    case TYPE_STR: {
      const char* text = static_cast<const char*>(value);
      // Text is empty when only blanks come before its closing zero or its full width.
      for (int i = 0; i < width && text[i]; ++i)
        if (text[i] != ' ') return false;
      return true;
    }
    // A blob reference of 0 points at no blob.
    case TYPE_TEXT:
    case TYPE_IMAGE:
      return readAs<uint32_t>(value) == 0;
    default:
      return false;
  }
}
