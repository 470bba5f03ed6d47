// Exercised by tests/qoodbc/sql_copies_test.cpp.
#include "outside/qoodbc/result_host_calls.h"

#include "outside/qoodbc/host_calls.h"

namespace qoodbc {
namespace {

// A run time without the function: the bridge's own message.
int missing(const char* name) { return fail(std::string("The run time lacks ") + name + "."); }

}  // namespace

// Widths and decimals go along here because the run time makes the table file at path; the arrays
// hold one entry for each column.
void* resultMake(const char* path, int columns, const char* const* names, const int* types, const int* widths,
                 const int* decimals) {
  static auto call = hostFunction<void* (*)(const char*, int, const char* const*, const int*, const int*,
                                               const int*)>("qoResultMake");
  // The comma runs missing for its message, then yields null as the result.
  if (!call) return missing("qoResultMake"), nullptr;
  return call(path, columns, names, types, widths, decimals);
}

// Unlike resultMake this takes a table the caller already has, so only names and types are passed.
void* resultInto(void* table, int columns, const char* const* names, const int* types) {
  static auto call = hostFunction<void* (*)(void*, int, const char* const*, const int*)>("qoResultInto");
  if (!call) return missing("qoResultInto"), nullptr;
  return call(table, columns, names, types);
}

// Columns count from 0 and length is in bytes; the row readers pass a null value with length -1
// for the server's NULL.
bool resultValue(void* result, int column, const void* value, int length) {
  static auto call = hostFunction<int (*)(void*, int, const void*, int)>("qoResultValue");
  // missing returns 0, so an absent function reads as false, just like a refused value.
  return call ? call(result, column, value, length) != 0 : missing("qoResultValue") != 0;
}

// Ends the current row, so it is called after resultValue has been given the values of all its
// columns.
bool resultRow(void* result) {
  static auto call = hostFunction<int (*)(void*)>("qoResultRow");
  return call ? call(result) != 0 : missing("qoResultRow") != 0;
}

bool resultEnd(void* result, bool keep) {
  static auto call = hostFunction<int (*)(void*, int)>("qoResultEnd");
  return call ? call(result, keep ? 1 : 0) != 0 : missing("qoResultEnd") != 0;
}

void* localTableOpen(const char* path) {
  static auto call = hostFunction<void* (*)(const char*)>("qoLocalTableOpen");
  if (!call) return missing("qoLocalTableOpen"), nullptr;
  return call(path);
}

void localTableClose(void* table) {
  static auto call = hostFunction<void (*)(void*)>("qoLocalTableClose");
  if (call) call(table);
}

// The name is copied into the caller's string. On false, name and primary are left as they were,
// and an absent function leaves no message here.
bool localField(const void* table, int field, std::string& name, int& type, int& width, bool& primary) {
  static auto call = hostFunction<int (*)(const void*, int, const char**, int*, int*, int*)>("qoLocalField");
  const char* text = nullptr;
  int key = 0;
  if (!call || !call(table, field, &text, &type, &width, &key)) return false;
  name = text ? text : "";
  primary = key != 0;
  return true;
}

// Only the text up to its first zero byte is passed on, since the function takes a C string.
void setConnectText(void* connect, int member, const std::string& text) {
  static auto call = hostFunction<void (*)(void*, int, const char*)>("qoConnectSetText");
  if (call) call(connect, member, text.c_str());
}

}  // namespace qoodbc
