// The check methods of the toggle button, check box and radio button
// objects of forms: whether all the named objects are checked, and setting
// their check. They reach the objects through the form view; elsewhere they
// fail saying so.
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/executor/executor.h"
#include "language/executor/run_view.h"

namespace {

constexpr uint16_t kCheckFormViewKind = 3;

// The pieces of a name list split at every ';' or ',' byte, used as they
// stand; an empty list has none.
std::vector<std::string> namePieces(const char* list) {
  std::vector<std::string> pieces;
  std::string all = list ? list : "";
  if (all.empty()) return pieces;
  size_t at = 0;
  for (;;) {
    size_t cut = all.find_first_of(";,", at);
    pieces.push_back(all.substr(at, cut == std::string::npos ? std::string::npos : cut - at));
    if (cut == std::string::npos) break;
    at = cut + 1;
  }
  return pieces;
}

// The run's form view, or null with the built-in's name in the message.
cRunView* formViewOf(const BuiltinCall& call, const char* name) {
  cRunView* view = call.executor->view();
  if (view && view->viewType() == kCheckFormViewKind) return view;
  qoErrorSetMsg((std::string(name) + kMsgFormViewOnlyTail).c_str());
  return nullptr;
}

template <unsigned short Type>
void isChecked(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  const cObjectRef& ref = a.object<cObjectRef>(Type);
  r.word = 0;
  cRunView* view = formViewOf(call, "ischecked");
  if (!view) return;
  for (const std::string& name : namePieces(ref.name))
    if (!view->objIsChecked(name.c_str())) return;
  r.word = 1;
}

template <unsigned short Type>
void setCheck(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  const cObjectRef& ref = a.object<cObjectRef>(Type);
  int state = a.integer();
  r.word = 0;
  cRunView* view = formViewOf(call, "setCheck");
  if (!view) return;
  uint32_t set = 0;
  for (const std::string& name : namePieces(ref.name)) set += view->objSetCheck(name.c_str(), state) ? 1 : 0;
  r.word = set;
}

}  // namespace

void installCheckBuiltins() {
  constexpr unsigned short B = TYPE_BUTTON, C = TYPE_CHECK, R = TYPE_RADIO;
  const BuiltinEntry entries[] = {
      {{267, -1}, isChecked<B>}, {{268, -1}, setCheck<B>}, {{271, -1}, isChecked<C>},
      {{272, -1}, setCheck<C>},  {{275, -1}, isChecked<R>}, {{276, -1}, setCheck<R>},
  };
  installBuiltins(entries);
}
