// Exercised by tests/qoodbc/bridge_connection_test.cpp.
#include "outside/qoodbc/host_calls.h"

namespace qoodbc {

// Passes the bridge's requests on to functions the run time exports by name. Each wrapper looks
// its function up on the first call and keeps the pointer in a static, even a null one, so a
// function found absent is not looked for again. Without it, the wrapper gives an empty, zero or
// false result, or does nothing.
std::string connectText(const void* connect, ConnectMember member) {
  static auto text = hostFunction<const char* (*)(const void*, int)>("qoConnectText");
  const char* value = text ? text(connect, member) : nullptr;
  return value ? value : "";
}

int connectNumber(const void* connect, ConnectMember member) {
  static auto number = hostFunction<int (*)(const void*, int)>("qoConnectNumber");
  return number ? number(connect, member) : 0;
}

void setString(void* string, const std::string& text) {
  static auto set = hostFunction<void (*)(void*, const char*)>("qoStringSet");
  if (set) set(string, text.c_str());
}

// The constant 0 lets a caller report and return failure in one statement, even when the message
// cannot be delivered.
int fail(const std::string& message) {
  static auto error = hostFunction<int (*)(const char*)>("qoBridgeError");
  if (error) error(message.c_str());
  return 0;
}

int tableFieldCount(const void* table) {
  static auto count = hostFunction<int (*)(const void*)>("qoTableFieldCount");
  return count ? count(table) : 0;
}

// If either function is absent the field keeps type 0, which carriedType refuses.
TableField tableField(const void* table, int field) {
  static auto name = hostFunction<const char* (*)(const void*, int)>("qoTableFieldName");
  static auto layout = hostFunction<int (*)(const void*, int, int*, int*, int*)>("qoTableFieldLayout");
  TableField result;
  if (!name || !layout || !layout(table, field, &result.type, &result.offset, &result.size)) return result;
  const char* text = name(table, field);
  result.name = text ? text : "";
  return result;
}

int tableRecordSize(const void* table) {
  static auto size = hostFunction<int (*)(const void*)>("qoTableRecordSize");
  return size ? size(table) : 0;
}

// False means either that the run time refused or that it has no such function.
bool tableSetEntries(void* table, long count) {
  static auto set = hostFunction<int (*)(void*, long)>("qoTableSetEntries");
  return set && set(table, count) != 0;
}

}  // namespace qoodbc
