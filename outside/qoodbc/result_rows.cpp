// Exercised by tests/qoodbc/sql_copies_test.cpp.
#include "outside/qoodbc/result_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "outside/qoodbc/host_calls.h"
#include "outside/qoodbc/result_host_calls.h"
#include "outside/qoodbc/server_link.h"

namespace qoodbc {
namespace {

// Rows fetched with one call when the connection sets no row array size.
constexpr int kDefaultRowArraySize = 100;
// Texts up to this many characters become fixed-width text fields; longer
// ones, and those of unknown length, long texts.
constexpr SQLULEN kLongestFixedText = 127;
// The widest fixed-width text field.
constexpr int kWidestTextField = 254;
// A piece of a long value read at a time.
constexpr SQLLEN kPieceBytes = 64 * 1024;
// Decimals shown of a real of no fixed scale, and the most of any.
constexpr int kRealDecimals = 2;
constexpr int kMostDecimals = 15;

// These columns have no fixed buffer width: they are read through readLong, and one of them is
// enough to rule out block fetching.
bool isLong(const ResultColumn& column) {
  return column.fieldType == kFieldLongText || column.fieldType == kFieldPicture;
}

// The C type a column is fetched as, and the bytes one value takes there.
SQLSMALLINT fetchType(const ResultColumn& column, SQLLEN& bytes) {
  // For fixed-size types the byte count serves twice, as the buffer size for the driver and as the
  // length handValue passes on, so it must be exactly the size of the C type.
  switch (column.fieldType) {
    case kFieldShort: bytes = sizeof(SQLSMALLINT); return SQL_C_SSHORT;
    case kFieldInt: bytes = sizeof(SQLINTEGER); return SQL_C_SLONG;
    case kFieldBigInt: bytes = sizeof(SQLBIGINT); return SQL_C_SBIGINT;
    case kFieldDouble: bytes = sizeof(SQLDOUBLE); return SQL_C_DOUBLE;
    case kFieldBool: bytes = sizeof(SQLCHAR); return SQL_C_BIT;
    case kFieldDate: bytes = sizeof(SQL_DATE_STRUCT); return SQL_C_TYPE_DATE;
    case kFieldTime: bytes = sizeof(SQL_TIME_STRUCT); return SQL_C_TYPE_TIME;
    case kFieldTimestamp: bytes = sizeof(SQL_TIMESTAMP_STRUCT); return SQL_C_TYPE_TIMESTAMP;
    // This is the size of a piece, not a limit on the value, which readLong reads in full.
    case kFieldPicture: bytes = kPieceBytes; return SQL_C_BINARY;
    case kFieldText:
      // Room for any encoding's bytes of the column's characters.
      bytes = static_cast<SQLLEN>(std::max<SQLULEN>(column.size, 1) * 4 + 1);
      return SQL_C_CHAR;
    default: bytes = kPieceBytes; return SQL_C_CHAR;
  }
}

// Hands one fetched value to the run time in its storage form.
bool handValue(void* result, int index, const ResultColumn& column, const char* data, SQLLEN length) {
  // Tested first, because with NULL the buffer holds no value and the length is only a marker.
  if (length == SQL_NULL_DATA) return resultValue(result, index, nullptr, -1);
  switch (column.fieldType) {
    case kFieldDate: {
      SQL_DATE_STRUCT date;
      // The value is copied out because a position in a character buffer need not be aligned for
      // the structure.
      std::memcpy(&date, data, sizeof date);
      // 5 March 2024 becomes 20240305, the same digits that fieldText takes apart.
      int32_t value = date.year * 10000 + date.month * 100 + date.day;
      return resultValue(result, index, &value, sizeof value);
    }
    case kFieldTime: {
      SQL_TIME_STRUCT time;
      std::memcpy(&time, data, sizeof time);
      int32_t value = time.hour * 10000 + time.minute * 100 + time.second;
      return resultValue(result, index, &value, sizeof value);
    }
    case kFieldTimestamp: {
      SQL_TIMESTAMP_STRUCT stamp;
      std::memcpy(&stamp, data, sizeof stamp);
      // The year is widened before multiplying, since the result outgrows 32 bits: 2024-03-05
      // 07:08:09 gives 20240305070809. The fraction of a second is dropped.
      int64_t value = ((static_cast<int64_t>(stamp.year) * 100 + stamp.month) * 100 + stamp.day) * 1000000 +
                      stamp.hour * 10000 + stamp.minute * 100 + stamp.second;
      return resultValue(result, index, &value, sizeof value);
    }
    case kFieldText: {
      // A driver may report the full length of a text it had to cut, or a negative marker. The
      // upper bound is then 0 or too large, and in the second case the driver's closing zero ends
      // the scan inside the buffer.
      size_t bytes = strnlen(data, static_cast<size_t>(std::max<SQLLEN>(length, 0)));
      return resultValue(result, index, data, static_cast<int>(bytes));
    }
    default: {
      SQLLEN bytes = 0;
      fetchType(column, bytes);
      return resultValue(result, index, data, static_cast<int>(bytes));
    }
  }
}

// A long value read piece by piece.
bool readLong(ServerLink& link, SQLHSTMT statement, SQLUSMALLINT number, const ResultColumn& column, bool& null,
              std::string& value) {
  SQLLEN bytes = 0;
  std::optional<std::string> read;
  if (!columnValue(statement, number, fetchType(column, bytes), read))
    return link.fail(SQL_HANDLE_STMT, statement, "fetch") != 0;
  // No text means NULL. The string is still emptied, so a value from an earlier row cannot remain
  // in it.
  null = !read;
  value = read.value_or("");
  return true;
}

// Rows one at a time, every value read with SQLGetData: a result with
// long values, or a driver that fetches no blocks.
bool copyRowByRow(ServerLink& link, SQLHSTMT statement, const std::vector<ResultColumn>& columns, void* result) {
  std::string value;
  // One buffer for the short values of every row, as wide as the widest.
  SQLLEN widest = 1;
  for (const ResultColumn& column : columns) {
    SQLLEN bytes = 0;
    // Long columns add nothing to the width, as they go through value instead; starting at 1 keeps
    // the buffer from being empty.
    if (!isLong(column)) fetchType(column, bytes);
    widest = std::max(widest, bytes);
  }
  std::vector<char> data(static_cast<size_t>(widest), 0);
  for (;;) {
    SQLRETURN r = SQLFetch(statement);
    // The end of the rows is not a success code in ODBC, so it must be told apart before the
    // failure test.
    if (r == SQL_NO_DATA) return true;
    if (!SQL_SUCCEEDED(r)) return link.fail(SQL_HANDLE_STMT, statement, "fetch") != 0;
    for (size_t i = 0; i < columns.size(); ++i) {
      const ResultColumn& column = columns[i];
      bool null = false;
      int index = static_cast<int>(i);
      // ODBC numbers columns from 1, the run time from 0. The loop goes left to right because many
      // drivers let SQLGetData read columns only in rising order.
      SQLUSMALLINT number = static_cast<SQLUSMALLINT>(i + 1);
      if (isLong(column)) {
        if (!readLong(link, statement, number, column, null, value)) return false;
        // NULL goes as a null pointer with -1, an empty text as a valid pointer with 0, which
        // keeps the two apart.
        if (!resultValue(result, index, null ? nullptr : value.data(), null ? -1 : static_cast<int>(value.size())))
          return false;
        continue;
      }
      SQLLEN bytes = 0;
      SQLSMALLINT type = fetchType(column, bytes);
      // Clears what the previous column or row left, in case the driver writes fewer bytes than
      // the type takes.
      std::fill(data.begin(), data.begin() + bytes, 0);
      SQLLEN got = 0;
      SQLRETURN g = SQLGetData(statement, number, type, data.data(), bytes, &got);
      if (!SQL_SUCCEEDED(g)) return link.fail(SQL_HANDLE_STMT, statement, "fetch") != 0;
      if (!handValue(result, index, column, data.data(), got)) return false;
    }
    if (!resultRow(result)) return false;
  }
}

// Blocks of rows into buffers bound column by column.
bool copyInBlocks(ServerLink& link, SQLHSTMT statement, const std::vector<ResultColumn>& columns, void* result,
                  SQLULEN rows) {
  // Each column has its own array: the value of a row starts at width times row, so row 2 of a
  // four-byte integer column starts at byte 8. The statement's row array size must equal rows, or
  // the driver would write past these buffers.
  std::vector<std::vector<char>> buffers(columns.size());
  std::vector<std::vector<SQLLEN>> lengths(columns.size(), std::vector<SQLLEN>(rows));
  std::vector<SQLLEN> widths(columns.size());
  for (size_t i = 0; i < columns.size(); ++i) {
    SQLSMALLINT type = fetchType(columns[i], widths[i]);
    buffers[i].assign(static_cast<size_t>(widths[i]) * rows, 0);
    // The driver keeps these addresses for later fetches, so the vectors must not be resized while
    // they are bound.
    if (!SQL_SUCCEEDED(SQLBindCol(statement, static_cast<SQLUSMALLINT>(i + 1), type, buffers[i].data(), widths[i],
                                  lengths[i].data())))
      return link.fail(SQL_HANDLE_STMT, statement, "fetch") != 0;
  }
  SQLULEN fetched = 0;
  std::vector<SQLUSMALLINT> status(rows);
  SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
  SQLSetStmtAttr(statement, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0);
  // Failures in the loop clear this flag and break instead of returning, so that the unbinding
  // after the loop still runs.
  bool ok = true;
  for (;;) {
    // Reset each time so that an earlier block's count cannot be taken for this one's.
    fetched = 0;
    SQLRETURN r = SQLFetch(statement);
    if (r == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(r)) {
      ok = link.fail(SQL_HANDLE_STMT, statement, "fetch") != 0;
      break;
    }
    // The last block may be short: 250 rows in blocks of 100 arrive as 100, 100 and 50.
    for (SQLULEN row = 0; ok && row < fetched; ++row) {
      // SQLFetch can succeed as a whole while a single row failed; that row's buffers hold no
      // valid values.
      if (status[row] == SQL_ROW_ERROR) {
        ok = link.fail(SQL_HANDLE_STMT, statement, "fetch") != 0;
        break;
      }
      for (size_t i = 0; ok && i < columns.size(); ++i)
        ok = handValue(result, static_cast<int>(i), columns[i], buffers[i].data() + widths[i] * row,
                       lengths[i][row]);
      ok = ok && resultRow(result);
    }
    if (!ok) break;
  }
  // The buffers go with this function: nothing stays bound to them.
  SQLFreeStmt(statement, SQL_UNBIND);
  // SQL_UNBIND releases only the column buffers. These two attributes also point at locals of this
  // function and are cleared separately.
  SQLSetStmtAttr(statement, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
  SQLSetStmtAttr(statement, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
  return ok;
}

}  // namespace

// Chooses the field type from the SQL type, size and digits the driver described. Width stays 0
// except for fixed-width text.
void mapColumn(ResultColumn& column) {
  column.width = 0;
  column.decimals = kRealDecimals;
  switch (column.sqlType) {
    case SQL_BIT: column.fieldType = kFieldBool; return;
    case SQL_TINYINT:
    case SQL_SMALLINT: column.fieldType = kFieldShort; return;
    case SQL_INTEGER: column.fieldType = kFieldInt; return;
    case SQL_BIGINT: column.fieldType = kFieldBigInt; return;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: column.fieldType = kFieldDouble; return;
    // NUMERIC(9,0) fits an int, as 999999999 is below 2147483647, and NUMERIC(18,0) a big int.
    // NUMERIC(19,0) and NUMERIC(10,2) become doubles.
    case SQL_NUMERIC:
    case SQL_DECIMAL:
      // Whole numbers keep every digit in an integer that holds them.
      if (column.digits == 0 && column.size > 0 && column.size <= 9) column.fieldType = kFieldInt;
      else if (column.digits == 0 && column.size > 0 && column.size <= 18) column.fieldType = kFieldBigInt;
      else column.fieldType = kFieldDouble;
      // A scale of 4 shows 4 decimals and one of 20 shows 15; a scale of 0 keeps the default.
      if (column.digits > 0) column.decimals = std::min<int>(column.digits, kMostDecimals);
      return;
    case SQL_TYPE_DATE:
    case SQL_DATE: column.fieldType = kFieldDate; return;
    case SQL_TYPE_TIME:
    case SQL_TIME: column.fieldType = kFieldTime; return;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: column.fieldType = kFieldTimestamp; return;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: column.fieldType = kFieldPicture; return;
    case SQL_GUID:
      column.fieldType = kFieldText;
      // A GUID's text is 32 hex digits and 4 hyphens. The size is set too, because fetchType
      // computes the buffer from it.
      column.size = 36;
      column.width = 36;
      return;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
      // VARCHAR(50) gets a field 100 bytes wide and VARCHAR(127) one of 254, while size 0 or 128
      // falls through to long text.
      if (column.size > 0 && column.size <= kLongestFixedText) {
        column.fieldType = kFieldText;
        // Two bytes a character: a Korean text of the column's length fits.
        column.width = std::min(static_cast<int>(column.size) * 2, kWidestTextField);
        return;
      }
      [[fallthrough]];
    // SQL types not listed above also end here and are fetched as characters.
    default: column.fieldType = kFieldLongText; return;
  }
}

bool describeResult(ServerLink& link, SQLHSTMT statement, std::vector<ResultColumn>& columns) {
  SQLSMALLINT count = 0;
  if (!SQL_SUCCEEDED(SQLNumResultCols(statement, &count))) return link.fail(SQL_HANDLE_STMT, statement, "statement");
  columns.assign(static_cast<size_t>(count), ResultColumn());
  for (SQLSMALLINT i = 0; i < count; ++i) {
    ResultColumn& column = columns[static_cast<size_t>(i)];
    SQLCHAR name[256] = {0};
    SQLSMALLINT nameLength = 0, nullable = 0;
    if (!SQL_SUCCEEDED(SQLDescribeCol(statement, static_cast<SQLUSMALLINT>(i + 1), name, sizeof name, &nameLength,
                                      &column.sqlType, &column.size, &column.digits, &nullable)))
      return link.fail(SQL_HANDLE_STMT, statement, "statement");
    // The buffer starts as zeros and the scan is bounded, so the name ends properly; one longer
    // than 255 bytes arrives cut.
    column.name.assign(reinterpret_cast<char*>(name), strnlen(reinterpret_cast<char*>(name), sizeof name));
    // Must follow SQLDescribeCol, which fills in the type, size and digits the mapping reads.
    mapColumn(column);
  }
  return true;
}

bool copyRows(ServerLink& link, SQLHSTMT statement, const std::vector<ResultColumn>& columns, void* result,
              int rowArraySize) {
  bool anyLong = std::any_of(columns.begin(), columns.end(), isLong);
  SQLULEN rows = rowArraySize > 0 ? static_cast<SQLULEN>(rowArraySize) : kDefaultRowArraySize;
  // The array size is set only when the first two tests leave block fetching possible.
  // copyRowByRow takes one row from each SQLFetch, so the size must not be raised ahead of it.
  if (anyLong || rows == 1 ||
      !SQL_SUCCEEDED(SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0)))
    return copyRowByRow(link, statement, columns, result);
  // A driver may settle on another size than asked for.
  SQLULEN settled = 0;
  // If 500 rows were asked for and the driver settled on 100, the buffers must be laid out for
  // 100.
  if (SQL_SUCCEEDED(SQLGetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, &settled, 0, nullptr)) && settled > 0)
    rows = settled;
  bool ok = copyInBlocks(link, statement, columns, result, rows);
  // Back to single rows, so that a later fetch on this statement does not still work in blocks.
  SQLSetStmtAttr(statement, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(1)), 0);
  return ok;
}

}  // namespace qoodbc
