// The built-ins that serve a running form only: whether an object is
// enabled or focused, its timer, reset, move, size, description and free
// value, the text limit of an edit box, the range of a split bar, and the
// document a sub-form frame shows (opened, closed, sent a command,
// printed). Outside a form each leaves its name with the message that it
// serves forms only.
// Exercised by tests/language/builtins/builtin_form_objects_test.cpp.
// Exercised by tests/forms/form_object_builtins_test.cpp.
#include <string>

#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/builtins/form_object_calls.h"
#include "language/executor/executor.h"

namespace {

// One name, the operation's truth as the result.
template <int (cFormObjects::*Operation)(const char*)>
void objectAsked(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  auto objects = formObjectsFor(call, ObjectViews::Forms);
  if (objects) truth(r, (objects.get()->*Operation)(name.c_str()) != 0);
}

// One name and one integer.
template <int (cFormObjects::*Operation)(const char*, int)>
void objectGiven(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  const int32_t value = a.integer();
  auto objects = formObjectsFor(call, ObjectViews::Forms);
  if (objects) truth(r, (objects.get()->*Operation)(name.c_str(), value) != 0);
}

// One name and two integers.
template <int (cFormObjects::*Operation)(const char*, int, int)>
void objectGivenTwo(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  const int32_t first = a.integer();
  const int32_t second = a.integer();
  auto objects = formObjectsFor(call, ObjectViews::Forms);
  if (objects) truth(r, (objects.get()->*Operation)(name.c_str(), first, second) != 0);
}

// The focus goes to the first object of the list only.
void objectFocused(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string list = objectNameArgument(call, a);
  auto objects = formObjectsFor(call, ObjectViews::Forms);
  if (!objects) return;
  auto names = splitObjectNames(list.c_str(), ";,", false);
  truth(r, objects->setFocus(names.empty() ? "" : names.front().c_str()) != 0);
}

void objectFreeValue(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  auto objects = formObjectsFor(call, ObjectViews::Forms);
  if (objects) r.word = static_cast<uint32_t>(objects->value(name.c_str()));
}

// A negative limit counts as none.
void editMaxLength(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  const int32_t length = a.integer();
  auto objects = formObjectsFor(call, ObjectViews::Forms);
  if (objects) objects->setMaxLength(name.c_str(), length < 0 ? 0 : length);
}

// ---- the document inside a sub-form frame ----

// Closing, printing and the print set-up answer true where no form runs
// (after saying so): there is nothing left to do.
std::unique_ptr<cFormObjects> frameObjects(const BuiltinCall& call, BuiltinResult& r) {
  auto objects = formObjectsFor(call, ObjectViews::Forms);
  if (!objects) r.word = 1;
  return objects;
}

void frameClose(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  if (auto objects = frameObjects(call, r)) truth(r, objects->close(name.c_str()) != 0);
}

void frameCommand(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  std::string text = a.text();
  if (auto objects = formObjectsFor(call, ObjectViews::Forms)) objects->command(name.c_str(), text.c_str());
}

void framePrint(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  const int32_t how = a.integer();
  if (auto objects = frameObjects(call, r)) truth(r, objects->print(name.c_str(), how) != 0);
}

void framePrintSetup(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  if (auto objects = frameObjects(call, r)) truth(r, objects->printSetup(name.c_str()) != 0);
}

}  // namespace

void installFormObjectKindBuiltins() {
  const BuiltinEntry entries[] = {
      {{248, -1}, objectAsked<&cFormObjects::isEnabled>},
      {{245, -1}, objectAsked<&cFormObjects::isFocused>},
      {{265, 504}, objectAsked<&cFormObjects::killTimer>},
      {{495, -1}, objectAsked<&cFormObjects::reset>},
      {{264, 503}, objectGiven<&cFormObjects::setTimer>},
      {{244, -1}, objectFocused},
      {{257, 494}, objectGivenTwo<&cFormObjects::moveTo>},
      {{258, 496}, objectGivenTwo<&cFormObjects::setSize>},
      {{376, -1}, objectGivenTwo<&cFormObjects::setSplitterRange>},
      {{263, -1}, objectWithText<&cFormObjects::setDescription, ObjectViews::Forms>},
      {{280, 331}, objectGiven<&cFormObjects::setValue>},
      {{282, 332}, objectFreeValue},
      {{266, -1}, editMaxLength},
      {{377, -1}, objectWithText<&cFormObjects::open, ObjectViews::Forms>},
      {{378, -1}, frameClose},
      {{379, -1}, frameCommand},
      {{380, -1}, framePrint},
      {{381, -1}, framePrintSetup},
  };
  installBuiltins(entries);
}
