// Exercised by tests/language/builtins/builtin_records_test.cpp.
#include "language/executor/run_view.h"

#include "core/error_state.h"
#include "core/messages.h"
#include "storage/sorting/sort_definition.h"

int cRunView::macroData(int, const char* name, cMacro&) {
  // A null name becomes empty text, so the message can still be built.
  return qoErrorSetMsg(cString(kMsgSpecifiedMacroHead) + (name ? name : "") + kMsgSpecifiedMacroTail);
}

int cRunView::menuData(int, const char*, cMenu&) { return qoErrorSetMsg(kMsgMenuNameMissing); }

int cRunView::sortData(int, const char*, cSort& out) {
  // Emptied before failing, so the caller is not left with an earlier sort definition.
  out.removeAll();
  return qoErrorSetMsg(kMsgSortNameMissing);
}
