// The bridge's entry points, looked up by name by the run time. A
// connection handle is a ServerLink; descriptions, texts and tables are the
// run time's objects, worked on through its flat functions.
// Exercised by tests/qoodbc/bridge_connection_test.cpp.
#include <strings.h>

#include <climits>
#include <string>

#include "outside/qoodbc/host_calls.h"
#include "outside/qoodbc/server_link.h"

#define QOODBC_EXPORT extern "C" __attribute__((visibility("default")))

using qoodbc::ServerLink;

namespace {

ServerLink* linkOf(void* handle) { return static_cast<ServerLink*>(handle); }

// A value asked for by name on an open connection.
bool linkValue(const ServerLink& link, const std::string& name, int& value) {
  struct Named {
    const char* name;
    int value;
  };
  const Named values[] = {{"Connected", link.connected() ? 1 : 0},
                          {"LoginTimeout", link.option(qoodbc::kOptLoginTimeout)},
                          {"PacketSize", link.option(qoodbc::kOptPacketSize)},
                          {"QueryTimeout", link.option(qoodbc::kOptQueryTimeout)},
                          {"RowArraySize", link.option(qoodbc::kOptRowArraySize)},
                          {"RowCount", static_cast<int>(link.lastRowCount())}};
  for (const Named& named : values)
    if (strcasecmp(name.c_str(), named.name) == 0) {
      value = named.value;
      return true;
    }
  return false;
}

// A connection of its own for one question, made from a description.
bool connectFor(ServerLink& link, const void* connect) { return link.connect(connect); }

}  // namespace

QOODBC_EXPORT void* odbcOpen() {
  auto* link = new ServerLink;
  if (!link->valid()) {
    delete link;
    qoodbc::fail("The ODBC driver manager cannot be used.");
    return nullptr;
  }
  return link;
}

QOODBC_EXPORT void odbcClose(void* handle) { delete linkOf(handle); }

QOODBC_EXPORT int odbcSetOption(void* handle, int option, int value) {
  return linkOf(handle)->setOption(option, value) ? 1 : 0;
}

QOODBC_EXPORT int odbcConnect(void* handle, const void* connect) { return linkOf(handle)->connect(connect) ? 1 : 0; }

QOODBC_EXPORT int odbcGetValue(void* handle, const char* name) {
  int value = 0;
  if (linkValue(*linkOf(handle), name ? name : "", value)) return value;
  qoodbc::fail(std::string("Unknown value name: ") + (name ? name : "") + ".");
  return INT_MIN;
}

QOODBC_EXPORT int odbcGetString(void* handle, const char* name, void* result) {
  std::string value;
  if (!linkOf(handle)->information(name ? name : "", value)) return 0;
  qoodbc::setString(result, value);
  return 1;
}

QOODBC_EXPORT int odbcGetInfoStr(const void* connect, const char* name, void* result) {
  ServerLink link;
  std::string value;
  if (!connectFor(link, connect) || !link.information(name ? name : "", value)) return 0;
  qoodbc::setString(result, value);
  return 1;
}

QOODBC_EXPORT int odbcSelectedCount(const void* connect, const char* select, int* count) {
  ServerLink link;
  std::string value;
  if (!connectFor(link, connect)) return 0;
  // The statement is the application's own SQL; it is counted as a whole.
  if (!link.queryText("SELECT COUNT(*) FROM (" + qoodbc::withoutEnd(select ? select : "") + ") qo_counted", {},
                      value))
    return 0;
  *count = static_cast<int>(std::stol(value.empty() ? "0" : value));
  return 1;
}

QOODBC_EXPORT int odbcCheckCond(const void* connect, const char* select, const char* condition, void* message) {
  ServerLink link;
  std::string value;
  if (!connectFor(link, connect)) return 0;
  // The rows of the statement that do not meet the condition; none leaves
  // the message empty.
  if (!link.queryText("SELECT COUNT(*) FROM (" + qoodbc::withoutEnd(select ? select : "") +
                          ") qo_checked WHERE NOT (" + qoodbc::withoutEnd(condition ? condition : "") + ")",
                      {}, value))
    return 0;
  long failing = std::stol(value.empty() ? "0" : value);
  qoodbc::setString(message, failing == 0 ? std::string()
                                          : std::to_string(failing) + " rows do not meet the condition " + condition +
                                                ".");
  return 1;
}
