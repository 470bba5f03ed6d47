// Value types: the one numbering of types shared by table fields, script
// variables, the language's type keywords and its built-in functions, the
// table that names, sizes and widths the tabled types, and the empty ("null")
// value of each type.
#pragma once

#include <cstdint>
#include <limits>

#include "core/cstring.h"
#include "core/memory.h"

class cFld;

// Type codes (16-bit). The codes of table fields are 1 to 8, 16, 32, 33 and
// 64; the language uses the rest.
enum : unsigned short {
  TYPE_SHORT = 1,
  TYPE_INT = 2,
  TYPE_DOUBLE = 3,
  TYPE_DATE = 4,
  TYPE_TIME = 5,
  TYPE_BOOL = 6,
  TYPE_BIGINT = 7,
  TYPE_TIMESTAMP = 8,
  TYPE_STR = 16,  // fixed-width text of the field's own width
  TYPE_TEXT = 32,  // blob reference: rich or plain text
  TYPE_IMAGE = 33,  // blob reference: picture
  TYPE_OLE = 64,  // OLE object field, shown as "OLE object"
  TYPE_REC = 65,  // a record of a table (keyword "rec")
  TYPE_ODBC = 66,
  TYPE_EVENT = 67,
  TYPE_STRS = 68,  // cArrayStr
  TYPE_INTS = 69,  // cArrayBigInt
  TYPE_CSTRING = 70,
  TYPE_CIMAGE = 71,
  TYPE_CIMAGES = 72,
  TYPE_WINDOW = 73,  // no keyword
  TYPE_FILE = 74,
  TYPE_REGISTRY = 75,
  TYPE_DOUBLES = 76,  // cArrayDouble
  TYPE_DDE = 77,
  TYPE_FILEIO = 78,
  TYPE_FOLDERDLG = 79,
  // Form-object types of the language.
  TYPE_OBJECT = 96,
  TYPE_EDIT = 97,
  TYPE_BUTTON = 98,
  TYPE_RADIO = 99,
  TYPE_CHECK = 100,
  TYPE_COMBO = 101,
  TYPE_LIST = 102,
  TYPE_IMAGEBOX = 103,
  TYPE_LABEL = 104,
  TYPE_CALENDAR = 105,
  TYPE_CHART = 106,
  TYPE_MEDIA = 107,
  TYPE_SPLITTER = 108,
  TYPE_FORM = 109,
};

// Empty values: what the field test and the formatter treat as holding no
// value. A date or time that is not valid also counts as empty.
constexpr int32_t QO_EMPTY_INT = std::numeric_limits<int32_t>::min();
constexpr int32_t QO_EMPTY_DATE = QO_EMPTY_INT;
constexpr int32_t QO_EMPTY_TIME = QO_EMPTY_INT;
constexpr int64_t QO_EMPTY_BIGINT = std::numeric_limits<int64_t>::min();
constexpr int64_t QO_EMPTY_TIMESTAMP = QO_EMPTY_BIGINT;
constexpr double QO_EMPTY_DOUBLE = -std::numeric_limits<double>::infinity();

// Display-format bits of numbers and dates.
enum : unsigned short {
  FORMAT_THOUSANDS = 0x01,  // numbers: thousands separators
  FORMAT_SHOW_ZERO = 0x02,  // numbers: zero is shown as "0"
  FORMAT_MONTH_FIRST = 0x01,  // dates: month, day, year
  FORMAT_DAY_FIRST = 0x02,  // dates: day, month, year
  FORMAT_DATE_SLASH = 0x20,  // dates: "/" between the parts instead of "."
};

// One row of the type table.
struct TypeTableRow {
  const char* korName;
  const char* engName;
  uint16_t code;
  uint16_t size;  // storage bytes
  uint16_t dispSize;  // display width
};

constexpr int TYPE_TABLE_ROWS = 17;
extern const TypeTableRow typeTable[TYPE_TABLE_ROWS];

class cType : public cBase {
 public:
  cType();
  cType(unsigned short code);
  cType(const char* name);
  // The field's type; a fixed-width text field of display format 1 holds a
  // document name and is called "서류". A null field gives no type.
  explicit cType(cFld* field);

  void set(unsigned short code);
  void set(const char* name);
  // The type of a field of the given code and display format.
  void setForField(unsigned short code, unsigned short displayFormat);
  cType& operator=(unsigned short code);
  operator unsigned short() const { return code_; }

  // 1 for a type of the table; otherwise "Invalid type." and 0.
  int isValid() const;
  const cString& name() const { return name_; }
  int index() const { return index_; }
  unsigned short size() const;
  unsigned short dispSize() const;

  // The letters of a display format (`text` is not read).
  cString strFromFormat(char* text, unsigned short format) const;
  unsigned short formatFromStr(const char* letters) const;

 private:
  const TypeTableRow* row() const;

  unsigned short code_;
  cString name_;
  int index_;
};

// The value of a form-object variable: the name of the object.
class cObjectRef : public cBase {
 public:
  cString name;
};

// True when the value in its storage form (at `value`) is the empty value
// of its type; `width` is the byte width of fixed-width text. Types without
// an empty value (short, bool and the language's own) give false.
bool qoIsEmptyValue(const void* value, unsigned short type, int width);
