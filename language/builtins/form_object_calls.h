// What the form-object built-ins share: the objects of the run's view when
// the view serves the built-in, the name of the object a call works on, and
// the lists of object names ("합계;평균" names two objects). A list is cut at
// every separator byte; the pieces are used as they stand or trimmed of the
// bytes 1 to 32 at both ends, as each built-in asks.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "language/builtins/builtin_args.h"
#include "language/host/form_object_access.h"

// The view kinds a built-in serves.
enum class ObjectViews { Forms, FormsAndReports };

// The objects of the run's view when its kind is served; otherwise null,
// with the built-in's language name followed by the view message in the
// error state. A served view whose objects the host cannot reach gives
// null without a message.
std::unique_ptr<cFormObjects> formObjectsFor(const BuiltinCall& call, ObjectViews serves);
// Whether the run's view is a form (or, when asked, a report).
bool runHasObjectView(const BuiltinCall& call, ObjectViews serves);
// Whether the call is a global twin (objShow), which takes the object's
// name as its first argument, rather than a method.
bool isGlobalObjectBuiltin(const BuiltinCall& call);
// The language name of the called built-in, as messages give it.
std::string objectBuiltinName(const BuiltinCall& call);

// An empty list has no pieces; "a;" has two, the second empty.
std::vector<std::string> splitObjectNames(const char* list, const char* separators, bool trim);

// The name of the object a form-object built-in works on: the receiver of
// a method (a variable of any form-object type), or the first argument of
// its global twin, a text.
std::string objectNameArgument(const BuiltinCall& call, BuiltinArgs& a);

// A built-in of one object name and one text whose result is the truth of
// the view's operation.
template <int (cFormObjects::*Operation)(const char*, const char*), ObjectViews Serves>
void objectWithText(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  std::string text = a.text();
  auto objects = formObjectsFor(call, Serves);
  if (objects) truth(r, (objects.get()->*Operation)(name.c_str(), text.c_str()) != 0);
}
