// The built-ins that act on the objects of the running form (or report) by
// name: showing, hiding, enabling and disabling lists of objects, their
// texts, pictures and colours, where they are and whether they show. The
// global twins (objShow('합계')) take the name as their first argument, the
// methods (합계.보이고()) their receiver's name; both reach the objects
// through the view, and outside the views they serve they leave a message
// and give 0.
#include <string>

#include "core/error_state.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/builtins/builtin_table_access.h"
#include "language/builtins/form_object_calls.h"
#include "language/executor/executor.h"
#include "language/host/language_host.h"

namespace {

// Lists are cut at ';' and ','; some built-ins trim the pieces.
constexpr bool kPiecesAsGiven = false;
constexpr bool kPiecesTrimmed = true;

// The sum of the operation's results over the pieces of the list: the
// number of objects found and acted on.
template <class Operation>
uint32_t eachObject(const std::string& list, bool trim, Operation operation) {
  uint32_t found = 0;
  for (const std::string& name : splitObjectNames(list.c_str(), ";,", trim))
    found += operation(name.c_str()) ? 1u : 0u;
  return found;
}

// ---- lists: shown, hidden, enabled ----

template <bool Show>
void objectsShown(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string list = objectNameArgument(call, a);
  auto objects = formObjectsFor(call, ObjectViews::FormsAndReports);
  if (!objects) return;
  r.word = eachObject(list, kPiecesAsGiven,
                      [&](const char* name) { return Show ? objects->show(name) : objects->hide(name); });
}

// The global twins trim their pieces; the methods take them as they stand.
template <int Enable>
void objectsEnabled(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  const bool twin = isGlobalObjectBuiltin(call);
  std::string list = objectNameArgument(call, a);
  auto objects = formObjectsFor(call, ObjectViews::Forms);
  if (!objects) return;
  r.word = eachObject(list, twin ? kPiecesTrimmed : kPiecesAsGiven,
                      [&](const char* name) { return objects->enable(name, Enable); });
}

// ---- texts and pictures ----

void objectText(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  result = "";
  std::string name = objectNameArgument(call, a);
  auto objects = formObjectsFor(call, ObjectViews::FormsAndReports);
  cString text;
  if (objects && objects->getText(name.c_str(), text)) result = text;
}

// The file is found as the run finds every file a procedure names: beside
// the view's document, or through a path alias.
void objectImageFile(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  std::string file = a.text();
  auto objects = formObjectsFor(call, ObjectViews::FormsAndReports);
  if (!objects) return;
  const cString resolved = resolveRunFileName(*call.executor, file.c_str());
  truth(r, objects->setImageFile(name.c_str(), resolved) != 0);
}

void objectImage(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  const cImage& picture = a.object<cImage>(TYPE_CIMAGE);
  auto objects = formObjectsFor(call, ObjectViews::FormsAndReports);
  if (objects) truth(r, objects->setImage(name.c_str(), picture) != 0);
}

void objectImageCleared(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  auto objects = formObjectsFor(call, ObjectViews::FormsAndReports);
  if (objects) truth(r, objects->setImage(name.c_str(), cImage()) != 0);
}

// ---- colours: 0 text, 1 fill, 2 border ----

template <int Which>
void objectsColoured(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string list = objectNameArgument(call, a);
  const auto colour = static_cast<COLORREF>(a.integer());
  auto objects = formObjectsFor(call, ObjectViews::FormsAndReports);
  if (!objects) return;
  r.word = eachObject(list, Which == 1 ? kPiecesTrimmed : kPiecesAsGiven,
                      [&](const char* name) { return objects->setColor(name, Which, colour); });
}

// Other views answer 0 and say nothing.
template <int Which>
void objectColour(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  if (!runHasObjectView(call, ObjectViews::FormsAndReports)) return;
  auto objects = formObjectsFor(call, ObjectViews::FormsAndReports);
  if (objects) r.word = static_cast<uint32_t>(objects->color(name.c_str(), Which));
}

// ---- where the object is and whether it shows ----

enum class RectPart { Left, Top, Width, Height };

// Outside a form or report no object can be found.
std::unique_ptr<cFormObjects> placedObjects(const BuiltinCall& call, const std::string& name) {
  if (runHasObjectView(call, ObjectViews::FormsAndReports))
    return formObjectsFor(call, ObjectViews::FormsAndReports);
  qoErrorSetMsg((std::string(kMsgObjectNotFoundHead) + name + "'").c_str());
  return nullptr;
}

template <RectPart Part>
void objectPlace(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  auto objects = placedObjects(call, name);
  RECT rect{};
  if (!objects || !objects->rect(name.c_str(), rect)) return;
  int32_t value = 0;
  switch (Part) {
    case RectPart::Left: value = rect.left; break;
    case RectPart::Top: value = rect.top; break;
    case RectPart::Width: value = rect.right - rect.left; break;
    case RectPart::Height: value = rect.bottom - rect.top; break;
  }
  r.word = static_cast<uint32_t>(value);
}

void objectVisible(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = objectNameArgument(call, a);
  auto objects = placedObjects(call, name);
  if (objects) truth(r, objects->isVisible(name.c_str()) != 0);
}

}  // namespace

void installFormObjectBuiltins() {
  const BuiltinEntry entries[] = {
      {{241, 502}, objectsShown<true>},
      {{242, 492}, objectsShown<false>},
      {{246, 486}, objectsEnabled<1>},
      {{247, 485}, objectsEnabled<0>},
      {{250, 487}, objectText},
      {{270, 274}, objectText},
      {{278, 281}, objectText},
      {{249, 497}, objectWithText<&cFormObjects::setText, ObjectViews::FormsAndReports>},
      {{269, 273}, objectWithText<&cFormObjects::setText, ObjectViews::FormsAndReports>},
      {{277, 279}, objectWithText<&cFormObjects::setText, ObjectViews::FormsAndReports>},
      {{328, 498}, objectImageFile},
      {{329, -1}, objectImage},
      {{330, -1}, objectImageCleared},
      {{252, 499}, objectsColoured<1>},
      {{251, 500}, objectsColoured<2>},
      {{253, 501}, objectsColoured<0>},
      {{255, -1}, objectColour<1>},
      {{254, -1}, objectColour<2>},
      {{256, -1}, objectColour<0>},
      {{259, 488}, objectPlace<RectPart::Left>},
      {{260, 489}, objectPlace<RectPart::Top>},
      {{261, 490}, objectPlace<RectPart::Width>},
      {{262, 491}, objectPlace<RectPart::Height>},
      {{243, 493}, objectVisible},
  };
  installBuiltins(entries);
}
