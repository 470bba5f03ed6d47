// What the ODBC bridge calls back in the run time, by name: the bridge is
// given descriptions, texts and tables by address and works on them only
// through these flat functions.
#pragma once

extern "C" {

// A description's members by number: texts 0 dsn, 1 uid, 2 pwd, 3 server,
// 4 database, 5 catalog, 6 schema, 7 table; numbers 8 options, 9 login
// timeout, 10 packet size, 11 query timeout, 12 row array size. A text
// member is "" when empty; an unknown member gives "" or 0.
const char* qoConnectText(const void* connect, int member);
int qoConnectNumber(const void* connect, int member);
void qoConnectSetText(void* connect, int member, const char* text);

// Sets a text the bridge was given to fill.
void qoStringSet(void* string, const char* text);

// Leaves the bridge's message in the error state; returns 0.
int qoBridgeError(const char* message);

// The record layout of an open table: its fields (name; type, offset in
// the record and size in bytes) and the record size. 0 or null for a
// field number out of range.
int qoTableFieldCount(const void* table);
const char* qoTableFieldName(const void* table, int field);
int qoTableFieldLayout(const void* table, int field, int* type, int* offset, int* size);
int qoTableRecordSize(const void* table);
// The number of records the server table holds, written as the table's
// record count; 1, or 0 with the message.
int qoTableSetEntries(void* table, long count);
}
