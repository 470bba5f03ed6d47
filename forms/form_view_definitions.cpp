// Where a running form finds a definition by its place: its own document
// (the "F:" names, and every name of a form without a base table), or its
// base table's dictionary, which every view answers.
// Exercised by tests/forms/form_view_test.cpp.
#include <string>

#include "core/app_identity.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/buffer.h"
#include "core/value_arrays.h"
#include "forms/form_definitions.h"
#include "forms/form_view.h"
#include "language/actions/macro.h"
#include "language/actions/menu.h"
#include "storage/sorting/sort_definition.h"

namespace {

constexpr int kFormDocument = 0;
constexpr int kTableDictionary = 1;
constexpr int kDocumentAndTable = 2;

// A place no name maps to comes from code compiled for other internal
// codes: shown at once, over the application's window.
int dicPositionError() {
  qoErrorSetMsg((std::string(kMsgViewDicPosition) + kMsgViewCompileAgainTail).c_str());
  qoErrorShow(QueryAppTopWindow());
  return 0;
}

// The table dictionary's answer, the form's own, or the refusal of any
// other place.
template <class TableAnswer, class FormAnswer>
int byPlace(int where, TableAnswer tableAnswer, FormAnswer formAnswer) {
  if (where == kTableDictionary) return tableAnswer();
  if (where != kFormDocument) return dicPositionError();
  return formAnswer();
}

// Appends the names from the last to the first.
void appendReversed(cArrayStr& out, const cArrayStr& names) {
  for (int i = names.count() - 1; i >= 0; --i) out.append(names[i]);
}

}  // namespace

int cFormView::proc(int where, uint16_t procKind, const char* name, cString& out) {
  out = "";
  return byPlace(
      where, [&] { return cFR::proc(where, procKind, name, out); },
      [&] { return definitions.proc(procKind, name, out); });
}

int cFormView::procCompiled(int where, uint16_t procKind, const char* name, cBuffer& out) {
  out.free_mem();
  return byPlace(
      where, [&] { return cFR::procCompiled(where, procKind, name, out); },
      [&] { return definitions.procCompiled(procKind, name, out); });
}

int cFormView::procSet(int where, uint16_t procKind, const char* name, const char* text) {
  return byPlace(
      where, [&] { return cFR::procSet(where, procKind, name, text); },
      [&] { return definitions.procSet(procKind, name, text); });
}

int cFormView::procRemove(int where, uint16_t procKind, const char* name) {
  return byPlace(
      where, [&] { return cFR::procRemove(where, procKind, name); },
      [&] { return definitions.procRemove(procKind, name); });
}

int cFormView::sortData(int where, const char* name, cSort& sort, int op) {
  if (op == 0) sort.removeAll();
  return byPlace(
      where, [&] { return cFR::sortData(where, name, sort, op); },
      [&] { return definitions.sortData(name, sort, op); });
}

int cFormView::macroData(int where, const char* name, cMacro& macro, int op) {
  if (op == 0) macro.removeAll();
  return byPlace(
      where, [&] { return cFR::macroData(where, name, macro, op); },
      [&] { return definitions.macroData(name, macro, op); });
}

int cFormView::menuData(int where, const char* name, cMenu& menu, int op) {
  if (op == 0) menu.removeAll();
  return byPlace(
      where, [&] { return cFR::menuData(where, name, menu, op); },
      [&] { return definitions.menuData(name, menu, op); });
}

int cFormView::dicNameList(int where, cArrayStr& out, uint16_t itemKind, int prefix) {
  switch (where) {
    case kTableDictionary: return cFR::dicNameList(where, out, itemKind, prefix);
    case kFormDocument: definitions.names(out, itemKind, prefix); return 1;
    case kDocumentAndTable: {
      cArrayStr names;
      out.removeAll();
      definitions.names(names, itemKind, prefix);
      appendReversed(out, names);
      // A form without a base table has only its own.
      if (table && cFR::dicNameList(kTableDictionary, names, itemKind, prefix)) appendReversed(out, names);
      return 1;
    }
    default: out.removeAll(); return dicPositionError();
  }
}
