// The check methods of the toggle button, check box and radio button
// objects of forms: whether all the named objects are checked, and setting
// their check. They reach the objects through the form view; elsewhere they
// fail saying so.
// Exercised by tests/forms/form_choice_controls_test.cpp.
#include <string>

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/builtins/form_object_calls.h"
#include "language/executor/executor.h"
#include "language/executor/run_view.h"

namespace {

constexpr uint16_t kCheckFormViewKind = 3;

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
  for (const std::string& name : splitObjectNames(ref.name, ";,", false))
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
  for (const std::string& name : splitObjectNames(ref.name, ";,", false)) set += view->objSetCheck(name.c_str(), state) ? 1 : 0;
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
