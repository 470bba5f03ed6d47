// A plain ODBC client beside the run time's server tables: the same rows
// inserted with one prepared statement, straight through the driver
// manager, as an application written against ODBC alone would.
#pragma once

namespace bench_odbc {

// Inserts rows with keys first .. first + rows - 1 (name, amount and date
// as the server table's bench rows) into the table; in one transaction
// when `oneTransaction`, else each row committed on its own. Seconds, or
// a negative number when the server refused.
double plainInserts(const char* dsn, const char* user, const char* password, const char* table, long first,
                    long rows, bool oneTransaction);

}  // namespace bench_odbc
