// The conversation object cDDE: a server of its own service and topics or
// a client of another program's. Its failures stay in the error state and
// never stop the procedure.
#include <string>

#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "services/dde.h"

namespace {

cDDE& conversationOf(BuiltinArgs& a) { return a.object<cDDE>(TYPE_DDE); }

void ddeInit(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cDDE& dde = conversationOf(a);
  int32_t mode = a.integer();
  std::string service = a.text();
  truth(r, dde.init(mode, service.c_str()) != 0);
}
void ddeUninit(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  conversationOf(a).uninit();
}
void ddeAddTopic(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cDDE& dde = conversationOf(a);
  std::string topic = a.text();
  dde.addTopic(topic.c_str());
}
void ddeConnect(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cDDE& dde = conversationOf(a);
  std::string topic = a.text();
  truth(r, dde.connect(topic.c_str()) != 0);
}
void ddeDisconnect(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  conversationOf(a).disconnect();
}
void ddeCommand(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cDDE& dde = conversationOf(a);
  std::string text = a.text();
  truth(r, dde.command(text.c_str()) != 0);
}
void ddeRequest(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  cDDE& dde = conversationOf(a);
  std::string item = a.text();
  int32_t seconds = a.integer();
  result = dde.request(item.c_str(), seconds);
}
void ddeSetData(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cDDE& dde = conversationOf(a);
  std::string text = a.text();
  dde.setData(text.c_str());
}

}  // namespace

void installDdeBuiltins() {
  const BuiltinEntry entries[] = {
      {{441, -1}, ddeInit},       {{442, -1}, ddeUninit},  {{443, -1}, ddeAddTopic}, {{444, -1}, ddeConnect},
      {{445, -1}, ddeDisconnect}, {{446, -1}, ddeCommand}, {{447, -1}, ddeRequest},  {{448, -1}, ddeSetData},
  };
  installBuiltins(entries);
}
