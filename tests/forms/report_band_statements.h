// A band's statements run the way a report view runs them while a page is
// composed: the initial values on the band's record, then the assignments
// over its record range, each with the band's objects as variables whose
// values go back into the objects. Tests and benchmarks hand it to
// cReportPages::runBandStatements to see computed counts and sums.
#pragma once

#include <vector>

#include "core/event.h"
#include "forms/user_item.h"
#include "language/actions/action.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "language/executor/variables.h"
#include "storage/tables/table.h"

namespace reporttest {

// 1 when every statement text of the band ran (or it has none).
inline int runBandStatements(cUserItem& band, cTable& table, long record, long first, long last) {
  int ok = 1;
  cStoredRunTable runTable(table);
  auto run = [&](int32_t event, auto&& runner) {
    cAction action;
    band.findAction(event, action);
    if (!action.param().hasContent()) return;
    cVarList* variables = band.GetVarList();
    if (!variables) return;
    cRunContext context;
    context.table = &runTable;
    context.locals = variables;
    if (!runner(static_cast<const char*>(action.param()), context)) ok = 0;
    varListToItems(variables);
    deleteVarList(variables);
  };
  run(EVENT_OPEN, [&](const char* text, cRunContext& context) {
    std::vector<char> buffer(static_cast<size_t>(table.recSize()), 0);
    table.recRead(buffer.data(), record);
    return procRunTextOnRecord(text, &context, record, buffer.data());
  });
  run(EVENT_RECORDMOVED, [&](const char* text, cRunContext& context) {
    int32_t errorPosition = 0;
    return procRunTextRange(text, &context, &errorPosition, first, last);
  });
  return ok;
}

}  // namespace reporttest
