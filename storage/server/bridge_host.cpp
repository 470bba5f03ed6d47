#include "storage/server/bridge_host.h"

#include "core/cstring.h"
#include "core/error_state.h"
#include "storage/tables/server_connect.h"

namespace {

cString cConnect::*connectTextMember(int member) {
  static cString cConnect::*const kTexts[] = {&cConnect::dsn,      &cConnect::uid,     &cConnect::pwd,
                                              &cConnect::server,   &cConnect::database, &cConnect::catalog,
                                              &cConnect::schema,   &cConnect::table};
  return member >= 0 && member < 8 ? kTexts[member] : nullptr;
}

}  // namespace

extern "C" {

const char* qoConnectText(const void* connect, int member) {
  cString cConnect::*text = connectTextMember(member);
  if (!connect || !text) return "";
  const char* value = (static_cast<const cConnect*>(connect)->*text).data();
  return value ? value : "";
}

int qoConnectNumber(const void* connect, int member) {
  if (!connect) return 0;
  const cConnect& c = *static_cast<const cConnect*>(connect);
  switch (member) {
    case 8: return c.options;
    case 9: return c.loginTimeout;
    case 10: return c.packetSize;
    case 11: return c.queryTimeout;
    case 12: return c.rowArraySize;
    default: return 0;
  }
}

void qoConnectSetText(void* connect, int member, const char* text) {
  cString cConnect::*target = connectTextMember(member);
  if (connect && target) (static_cast<cConnect*>(connect)->*target).set(text);
}

void qoStringSet(void* string, const char* text) {
  if (string) static_cast<cString*>(string)->set(text);
}

int qoBridgeError(const char* message) { return qoErrorSetMsg(message); }
}
