// The methods of the server-connection value cODBC: one connection handle
// through the ODBC bridge, opened, logged in, asked and closed by the
// procedure. Refusals give 0 (or an empty text) with the bridge's message
// in the error state; the procedure goes on.
// Exercised by tests/qoodbc/server_object_procedure_test.cpp.
#include <string>

#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/builtins/builtin_table_access.h"
#include "language/executor/executor.h"
#include "storage/server/server_object.h"

namespace {

cServer& serverOf(BuiltinArgs& a) { return a.object<cServer>(TYPE_ODBC); }

void serverOpen(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  r.word = static_cast<uint32_t>(serverOf(a).open());
}

void serverClose(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  serverOf(a).close();
}

void serverSetOption(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cServer& server = serverOf(a);
  std::string name = a.text();
  int value = a.integer();
  r.word = static_cast<uint32_t>(server.setOption(name.c_str(), value));
}

void serverConnect(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cServer& server = serverOf(a);
  std::string dsn = a.text(), uid = a.text(), pwd = a.text();
  r.word = static_cast<uint32_t>(server.connect(dsn.c_str(), uid.c_str(), pwd.c_str()));
  // The password is not kept longer than the login needs it.
  pwd.assign(pwd.size(), '\0');
}

// The table file is named as the run names files: beside its document.
void serverExecute(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cServer& server = serverOf(a);
  std::string select = a.text(), target = a.text();
  cString path = target.empty() ? cString("") : resolveRunFileName(*call.executor, target.c_str());
  r.word = static_cast<uint32_t>(server.execute(select.c_str(), path));
}

void serverGetString(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  cServer& server = serverOf(a);
  std::string name = a.text();
  cString text;
  result = server.getString(name.c_str(), text) ? text : cString("");
}

void serverGetValue(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cServer& server = serverOf(a);
  std::string name = a.text();
  r.word = static_cast<uint32_t>(server.getValue(name.c_str()));
}

}  // namespace

void installServerBuiltins() {
  const BuiltinEntry entries[] = {
      {{427, -1}, serverOpen},     {{428, -1}, serverClose},     {{429, -1}, serverSetOption},
      {{430, -1}, serverConnect},  {{431, -1}, serverExecute},   {{432, -1}, serverGetString},
      {{433, -1}, serverGetValue},
  };
  installBuiltins(entries);
}
