// Exercised by tests/exchange/fixed_text_import_test.cpp.
#include "exchange/fixed_text_layout.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "core/value_text.h"
#include "core/value_type.h"
#include "exchange/import_frame.h"
#include "storage/tables/table_helpers.h"

namespace {

// Five digits keep a position or length at 99999 or less, far inside the range of int.
constexpr int kMaxPieceChars = 5;

bool isAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// The cast matters: where char is signed, the bytes of double-byte characters are negative and
// would otherwise pass as blanks.
bool isSpaceOrComma(char c) { return static_cast<unsigned char>(c) <= 32 || c == ','; }

// The pieces of a names, positions or lengths line: blanks and commas
// before each skipped, a piece ending at a blank, a comma or (for
// lengths) an opening parenthesis.
class cLayoutPieces {
 public:
  cLayoutPieces(const std::string& line, bool stopAtParen) : text(line), paren(stopAtParen) {}
  // Empty pieces do not exist here: "a,,b" gives two pieces, not three. After a piece, at stays on
  // the character that ended it, which decimals relies on.
  bool next(std::string& piece) {
    while (at < text.size() && isSpaceOrComma(text[at])) ++at;
    if (at >= text.size()) return false;
    size_t from = at;
    while (at < text.size() && text[at] != ' ' && text[at] != ',' && !(paren && text[at] == '(')) ++at;
    piece = text.substr(from, at - from);
    return true;
  }
  // The decimals after a length: "(" digits ")", the rest of the line
  // taken up to the ")". -1 without a "(", -2 for a bad one.
  int decimals() {
    // Call this directly after next, while at still stands where the length ended. In "10(2)" that
    // is the parenthesis and the answer is 2; in "10 (2)" it is the blank and the answer is -1.
    if (at >= text.size() || text[at] != '(') return -1;
    size_t close = text.find(')', at);
    if (close == std::string::npos) return -2;
    std::string inside = text.substr(at + 1, close - at - 1);
    at = close + 1;
    if (inside.empty() || !std::all_of(inside.begin(), inside.end(), isAsciiAlnum)) return -2;
    return strToInt(inside.c_str());
  }

 private:
  // Only a reference is kept, so the line must outlive the pieces object.
  const std::string& text;
  bool paren;
  size_t at = 0;
};

bool smallAlnumPiece(const std::string& piece) {
  return piece.size() <= kMaxPieceChars && std::all_of(piece.begin(), piece.end(), isAsciiAlnum);
}

// Clears the error state before setting the message. The result is 0 so that callers can return it
// directly.
int failNamed(const char* reason, const std::string& name) {
  cString text = reason;
  text << "\n\r" << kMsgLabelFieldName << " : " << name.c_str();
  qoErrorClear();
  qoErrorSetMsg(text);
  return 0;
}

// The number of names fixes the number of fields, which the three later lines are checked against.
// An empty line passes here with no fields, but readTypes then fails, since it counts at least one
// piece or rejects that piece.
int readNames(const std::string& line, std::vector<ImportField>& fields) {
  cLayoutPieces pieces(line, false);
  std::string name;
  while (static_cast<int>(fields.size()) < kTextImportMaxFields && pieces.next(name)) {
    if (name.size() > kImportNameMax) return failNamed(kMsgImportNameTooLong, name);
    if (!qoIsValidIdentifier(name.c_str(), 0)) return failNamed(kMsgImportNameUnfit, name);
    for (const ImportField& f : fields)
      if (f.name == name) return failNamed(kMsgImportNameTaken, name);
    ImportField f;
    f.name = name;
    fields.push_back(f);
  }
  return 1;
}

// These are the types fillFixedRecord can convert. Its last branch stores whatever is left as a
// double, so a type added here needs a branch of its own there.
bool usableType(uint16_t code) {
  return code == TYPE_INT || code == TYPE_DOUBLE || code == TYPE_DATE || code == TYPE_TIME || code == TYPE_BIGINT ||
         code == TYPE_STR;
}

// Only commas separate types, so a type name may hold blanks inside. Unlike in the other lines,
// two commas in a row or a trailing comma make an empty piece, which is looked up like the rest.
int readTypes(const std::string& line, std::vector<ImportField>& fields) {
  size_t count = 0;
  size_t from = 0;
  for (;;) {
    size_t comma = line.find(',', from);
    std::string piece = line.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    size_t first = piece.find_first_not_of(' ');
    piece = first == std::string::npos ? std::string() : piece.substr(first, piece.find_last_not_of(' ') - first + 1);
    const TypeTableRow* row = nullptr;
    for (const TypeTableRow& r : typeTable)
      if (piece == r.korName || piece == r.engName) row = &r;
    if (!row) {
      qoErrorSetMsg((cString("'") << piece.c_str() << kMsgImportNotTypeNameTail));
      return 0;
    }
    if (!usableType(row->code)) {
      qoErrorSetMsg((cString("'") << piece.c_str() << kMsgImportTypeUnusableTail));
      return 0;
    }
    // Types beyond the last field are still checked and counted, though not stored, so the
    // comparison after the loop catches too many as well as too few.
    if (count < fields.size()) fields[count].type = row->code;
    ++count;
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  if (count != fields.size()) return qoErrorSetMsg(kMsgImportTypeCount), 0;
  return 1;
}

int readPositions(const std::string& line, std::vector<ImportField>& fields) {
  cLayoutPieces pieces(line, false);
  std::string piece;
  size_t count = 0;
  while (count < fields.size() && pieces.next(piece)) {
    // A position must name a column: 0 would read before the line.
    if (!smallAlnumPiece(piece) || strToInt(piece.c_str()) < 1) return qoErrorSetMsg(kMsgImportBadPosition), 0;
    // Positions count bytes from 1. They need not ascend and may overlap, since each field is cut
    // from the line on its own; pieces beyond the last field are not read.
    fields[count++].position = strToInt(piece.c_str());
  }
  if (count < fields.size()) return qoErrorSetMsg(kMsgImportMissingPositions), 0;
  return 1;
}

// Nine digits fit a 32-bit integer, while ten may not; 19 is the digit count of the largest 64-bit
// one. A date of ten bytes leaves room for two separators, as in "2024-01-31", which digitsValue
// drops.
bool lengthFitsType(uint16_t type, int length) {
  if (length < 1) return false;
  switch (type) {
    case TYPE_INT:
      return length <= 9;
    case TYPE_BIGINT:
      return length <= 19;
    case TYPE_DATE:
      return length == 8 || length == 10;
    case TYPE_TIME:
      return length == 8;
    case TYPE_DOUBLE:
      return length <= 30;
    default:
      return true;
  }
}

// The types must already be set, because the permitted length depends on them.
int readLengths(const std::string& line, std::vector<ImportField>& fields) {
  cLayoutPieces pieces(line, true);
  std::string piece;
  size_t count = 0;
  while (count < fields.size() && pieces.next(piece)) {
    ImportField& f = fields[count++];
    if (!smallAlnumPiece(piece)) return qoErrorSetMsg(kMsgImportBadLength), 0;
    int length = strToInt(piece.c_str());
    if (length >= 1000) return qoErrorSetMsg(kMsgImportLengthTooLong), 0;
    if (!lengthFitsType(f.type, length)) return qoErrorSetMsg(kMsgImportBadLength), 0;
    f.length = length;
    int decimals = pieces.decimals();
    if (decimals == -1) continue;
    // The -2 of a malformed parenthesis is caught by the lower bound. A parenthesis after any type
    // but a double is refused, whatever it holds.
    if (f.type != TYPE_DOUBLE || decimals < 1 || decimals > 15) return qoErrorSetMsg(kMsgImportBadDecimals), 0;
    // The number only describes the field. Values are not scaled by it: "1234" with two decimals
    // is stored as 1234, not 12.34.
    f.decimals = static_cast<uint16_t>(decimals);
  }
  if (count < fields.size()) return qoErrorSetMsg(kMsgImportMissingLengths), 0;
  return 1;
}

bool isLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Cuts trailing blanks, then walks from the start to see whether the cut at the field's end split
// a two-byte character. The walk cannot start at the end, because a trail byte may look like a
// lead byte. With three such characters in a field of five bytes, n drops from 5 to 4. No
// terminator is written; unused bytes keep the record's zeros.
void fillText(const ImportField& f, const char* from, size_t n, unsigned char* to) {
  while (n > 0 && static_cast<unsigned char>(from[n - 1]) >= 1 && static_cast<unsigned char>(from[n - 1]) <= 32) --n;
  size_t i = 0;
  while (i < n) {
    if (isLeadByte(static_cast<unsigned char>(from[i]))) {
      if (i + 1 >= n) {
        n = i;  // a lead byte whose trail byte was cut off
        break;
      }
      i += 2;
    } else {
      ++i;
    }
  }
  std::memcpy(to, from, std::min(n, static_cast<size_t>(f.length)));
}

// Everything but digits is skipped, so separators need no fixed form and a blank field gives 0.
int64_t digitsValue(const char* from, size_t n) {
  int64_t value = 0;
  for (size_t i = 0; i < n; ++i)
    if (from[i] >= '0' && from[i] <= '9') value = std::min<int64_t>(value * 10 + (from[i] - '0'), INT64_MAX / 10);
  return value;
}

// Goes through the bit pattern to store the low half first, independent of the machine's byte
// order.
void putDouble(unsigned char* to, double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  qole::putU32(to, static_cast<uint32_t>(bits));
  qole::putU32(to + 4, static_cast<uint32_t>(bits >> 32));
}

}  // namespace

// The order is binding: names create the fields, and lengths need the types. The first failing
// line stops the chain, which can leave fields partly filled.
int parseFixedLayout(const std::string (&lines)[4], std::vector<ImportField>& fields) {
  fields.clear();
  return readNames(lines[0], fields) && readTypes(lines[1], fields) && readPositions(lines[2], fields) &&
         readLengths(lines[3], fields);
}

void fillFixedRecord(const std::vector<ImportField>& fields, const char* line, size_t length, unsigned char* record) {
  // Numeric lengths end at 30, so a field checked by parseFixedLayout fits easily with its closing
  // zero.
  char number[1024];
  for (const ImportField& f : fields) {
    size_t first = static_cast<size_t>(f.position - 1);
    if (first >= length) continue;
    const char* from = line + first;
    // A field running past the line's end takes what is there: position 9 with length 8 on a line
    // of 12 bytes gives 4 bytes.
    size_t n = std::min(static_cast<size_t>(f.length), length - first);
    unsigned char* to = record + f.offset;
    if (f.type == TYPE_STR) {
      fillText(f, from, n, to);
      continue;
    }
    if (f.type == TYPE_DATE || f.type == TYPE_TIME) {
      int64_t value = digitsValue(from, n);
      // Ten digits can exceed 32 bits; such a value is stored as 0. "98-05-17" becomes 980517 and
      // then 19980517 as a date, while the time "12:34:56" is kept as 123456.
      int32_t stored = value > INT32_MAX ? 0 : static_cast<int32_t>(value);
      qole::putI32(to, f.type == TYPE_DATE ? convDateYYMMDD(stored) : stored);
      continue;
    }
    size_t used = 0;
    // Thousands commas would stop the number parsing early, so "1,234" is copied as "1234". The
    // copy also provides the closing zero that a piece of the line lacks.
    for (size_t i = 0; i < n; ++i)
      if (from[i] != ',') number[used++] = from[i];
    number[used] = '\0';
    if (f.type == TYPE_INT) {
      qole::putI32(to, strToInt(number));
    } else if (f.type == TYPE_BIGINT) {
      // strtoll answers 0 for a blank field and stops at the 64-bit limits for a larger value.
      int64_t value = std::strtoll(number, nullptr, 10);
      qole::putU32(to, static_cast<uint32_t>(static_cast<uint64_t>(value)));
      qole::putU32(to + 4, static_cast<uint32_t>(static_cast<uint64_t>(value) >> 32));
    } else {
      putDouble(to, std::strtod(number, nullptr));
    }
  }
}
