// Exercised by tests/forms/form_view_test.cpp.
#include "language/actions/view_sort.h"

#include "core/error_state.h"
#include "core/messages.h"
#include "language/executor/run_view.h"
#include "storage/dictionary/dictionary.h"
#include "storage/sorting/sort_definition.h"
#include "storage/sorting/table_sort.h"
#include "storage/tables/table.h"

int sortByDefinition(cRunView* view, cTable* table, const char* name, int physical) {
  // The view-less overload receives the name unchecked, so the empty-name test below covers only
  // calls with a view.
  if (!view) return sortByDefinition(table, name, physical);
  if (!name || !*name) return qoErrorSetMsg(kMsgSortNameNotSpecified);
  cString bare;
  // The prefix, the view's kind and its base table together pick the place searched; bare receives
  // the name used for the lookup.
  int where = dicWhereByViewKind(view->viewType(), view->hasBaseTable(), name, bare);
  cSort definition;
  if (!view->sortData(where, bare, definition)) {
    if (table) qoErrorSetFile(table->path());
    return 0;
  }
  // Checked only now, so a missing definition is reported before a bad table handle.
  if (!checkTableHandle(table)) return 0;
  return sortByDefinitionItems(table, definition, physical);
}
