// A statement's result rows taken into a table of the run time: its
// columns described and given field types, its rows fetched in blocks and
// handed over value by value in the run time's storage forms.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <string>
#include <vector>

namespace qoodbc {

class ServerLink;

// One column of a result with the field it becomes.
struct ResultColumn {
  std::string name;  // a valid field name, unique in the result
  SQLSMALLINT sqlType = 0;
  SQLULEN size = 0;
  SQLSMALLINT digits = 0;
  int fieldType = 0;
  int width = 0;  // of a fixed-width text field
  int decimals = 0;  // shown of a real
};

// The field type (and width of fixed-width text) a server column becomes.
void mapColumn(ResultColumn& column);
// The columns of a statement that has run; false with the driver's message.
bool describeResult(ServerLink& link, SQLHSTMT statement, std::vector<ResultColumn>& columns);
// Fetches every row of the statement into the run time's result; false
// with the message (the result is then to be ended without keeping).
bool copyRows(ServerLink& link, SQLHSTMT statement, const std::vector<ResultColumn>& columns, void* result,
              int rowArraySize);

}  // namespace qoodbc
