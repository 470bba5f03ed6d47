// Exercised by tests/language/builtins/builtin_form_objects_test.cpp.
#include "language/builtins/form_object_calls.h"

#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/executor/executor.h"
#include "language/executor/run_view.h"
#include "language/variables/var_objects.h"
#include "language/host/language_host.h"
#include "language/vocabulary/vocabulary.h"

namespace {

// The global twins of the object methods are numbered in one block.
constexpr int32_t kFirstGlobalObjectBuiltin = 485;
constexpr int32_t kLastGlobalObjectBuiltin = 504;
constexpr uint16_t kObjectsFormView = 3;
constexpr uint16_t kObjectsReportView = 4;

// Bytes of 128 and above are no blanks, so the bytes of a Korean name are left whole. The zero
// byte is no blank either.
bool objectNameBlank(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 1 && byte <= 32;
}

}  // namespace

bool runHasObjectView(const BuiltinCall& call, ObjectViews serves) {
  cRunView* view = call.executor->view();
  // A run without a view gets kind 0, which equals neither view constant, so the built-in is
  // refused like one in a view of the wrong kind.
  const uint16_t kind = view ? view->viewType() : 0;
  return kind == kObjectsFormView || (serves == ObjectViews::FormsAndReports && kind == kObjectsReportView);
}

bool isGlobalObjectBuiltin(const BuiltinCall& call) {
  return call.number >= kFirstGlobalObjectBuiltin && call.number <= kLastGlobalObjectBuiltin;
}

// A number without a vocabulary entry gives an empty name, so a message built from it consists of
// the tail alone.
std::string objectBuiltinName(const BuiltinCall& call) {
  const KeywordEntry* entry = builtinEntry(call.number);
  if (!entry) return {};
  return entry->alias && *entry->alias ? entry->alias : entry->name;
}

std::unique_ptr<cFormObjects> formObjectsFor(const BuiltinCall& call, ObjectViews serves) {
  if (!runHasObjectView(call, serves)) {
    const char* tail = serves == ObjectViews::Forms ? kMsgFormViewOnlyTail : kMsgFormOrReportOnlyTail;
    qoErrorSetMsg((objectBuiltinName(call) + tail).c_str());
    return nullptr;
  }
  // The returned pointer owns the objects: they are deleted when the built-in drops it.
  return std::unique_ptr<cFormObjects>(languageHost().formObjects(call.executor->view()));
}

std::vector<std::string> splitObjectNames(const char* list, const char* separators, bool trim) {
  std::vector<std::string> pieces;
  const std::string all = list ? list : "";
  if (all.empty()) return pieces;
  size_t at = 0;
  for (;;) {
    const size_t cut = all.find_first_of(separators, at);
    // After a separator at the very end, at equals the size, which substr accepts. For "a;" the
    // first cut is at 1, at becomes 2, and substr(2) gives the empty second piece.
    std::string piece = all.substr(at, cut == std::string::npos ? std::string::npos : cut - at);
    if (trim) {
      // A piece of blanks alone ends with first equal to last and stays in the list as an empty
      // text, so the positions of the other names don't shift.
      size_t first = 0, last = piece.size();
      while (first < last && objectNameBlank(piece[first])) ++first;
      while (last > first && objectNameBlank(piece[last - 1])) --last;
      piece = piece.substr(first, last - first);
    }
    pieces.push_back(std::move(piece));
    if (cut == std::string::npos) break;
    at = cut + 1;
  }
  return pieces;
}

// Takes the next argument from a, so a built-in must call it before it reads its other arguments,
// as objectWithText does.
std::string objectNameArgument(const BuiltinCall& call, BuiltinArgs& a) {
  if (isGlobalObjectBuiltin(call)) return a.text();
  const auto handle = static_cast<uint32_t>(a.integer());
  // The handle doesn't tell which form-object type the variable has, so each type from TYPE_OBJECT
  // to TYPE_FORM is tried and the first that knows the handle gives the name.
  for (unsigned short type = TYPE_OBJECT; type <= TYPE_FORM; ++type)
    if (void* ref = varObjectGet(handle, type)) {
      const char* name = static_cast<cObjectRef*>(ref)->name.data();
      return name ? name : "";
    }
  call.executor->runtimeError(kMsgBuiltinObjectMissing);
  return {};
}
