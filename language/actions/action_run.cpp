// Exercised by tests/language/actions/action_test.cpp.
#include "language/actions/action_run.h"

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/messages.h"
#include "language/executor/run_procedures.h"
#include "language/executor/run_view.h"
#include "language/host/language_host.h"
#include "storage/tables/table.h"

// Gathers what an action works with and carries out the steps that actions share. The constructor
// looks up the window's view object once; expressions, contexts and variable stores then all reach
// the table through the adapter from runTable. A text result passes from storeText to
// storeVariable, which runs it as an assignment.
cActionRun::cActionRun(cAction& action, cTable* table, char* record, HWND view, cVarList* variables)
    : action(action), table(table), record(record), view(view), variables(variables) {
  if (view) viewObject = languageHost().viewOfWindow(view);
}

// The adapter is built on first use and then kept, so the pointer, and a context that holds it, is
// good only as long as this object lives.
cRunTable* cActionRun::runTable() {
  if (!table) return nullptr;
  if (!run_) run_.emplace(*table);
  return &*run_;
}

long cActionRun::current() const { return table ? table->curRno() : 0; }

cRunContext cActionRun::context() {
  cRunContext c;
  c.view = viewObject;
  c.table = runTable();
  c.locals = variables;
  return c;
}

cString cActionRun::exprText(const char* token) {
  return qoGetExpressionStr(token, runTable(), current(), record, variables, view);
}

long cActionRun::exprLong(const char* token) {
  return qoGetExpressionLong(token, runTable(), current(), record, variables, view);
}

cString cActionRun::filePath(const char* name) {
  cString document;
  if (view && viewObject) document = viewObject->documentPath();
  else if (table) document = table->path();
  if (document.isBlank()) return cString(name);
  cFileName path;
  path.fullWithFriend(name, document, nullptr);
  return cString(path);
}

// With "total" and "12" the text run is "total=12;". The value is source code, so plain text has
// to come through storeText.
int cActionRun::storeVariable(const char* variable, const char* valueSource) {
  cString text(variable);
  text << "=" << valueSource << ";";
  cRunContext c = context();
  return procRunTextOnRecord(text, &c, 0, nullptr);
}

int cActionRun::storeText(const char* variable, const char* text) {
  // The slash is the escape character and must be doubled itself: a"b/c is written as "a/"b//c". A
  // null text stores an empty literal.
  cString literal("\"");
  for (const char* p = text ? text : ""; *p; ++p) {
    if (*p == '"') literal << '/' << '"';
    else if (*p == '/') literal << '/' << '/';
    else literal << *p;
  }
  literal << "\"";
  return storeVariable(variable, literal);
}

int actionCopyMode(long token) {
  if (token == 1) return 3;
  if (token == 2) return 4;
  return 2;
}
