// The built-ins that run other procedures and macros (Proc on the current
// record, ProcEx and MacroEx on another table file, the form's sub-table
// objects), check and store conditions, send commands to the form, and
// read the event that started the run. A nested run that fails ends only
// itself: the caller sees false with its message.
#include <cstdint>
#include <memory>
#include <string>

#include "core/buffer.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "language/actions/macro.h"
#include "language/actions/table_macros.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/builtins/builtin_table_access.h"
#include "language/compiler/compiler.h"
#include "language/executor/executor.h"
#include "language/executor/run_context.h"
#include "language/executor/run_procedures.h"
#include "language/executor/run_view.h"
#include "language/executor/stored_run_table.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"

namespace {

constexpr uint16_t kFormView = 3;


// The named procedure of the run's document on the current record, in a
// nested run with the caller's view, table, locals and event; what it
// wrote into the record and its result flags become the caller's.
void proc(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = a.text();
  cExecutor& ex = *call.executor;
  cRunContext nested;
  nested.view = ex.view();
  nested.table = ex.table();
  nested.locals = ex.locals();
  nested.event = ex.event();
  long position = 0;
  char* record = nullptr;
  if (ex.table()) {
    position = ex.position(POS_CUR) - 1;
    record = ex.currentRecord();
  }
  int ran = procRunNamedOnRecord(name.c_str(), &nested, position, record);
  setCurrentExecutor(&ex);
  if (ran != 1) return;
  if (record && (static_cast<unsigned char>(record[0]) & RECFLAG_CHANGED)) ex.markCurrentRecordWritten();
  ex.addResultFlags(nested.flags);
  truth(r, true);
}

// The named procedure on every record of another table file, opened for
// the call and closed after it.
void procEx(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cString file = resolveRunFileName(*call.executor, a.text().c_str());
  std::string name = a.text();
  cTable table;
  if (!table.open(file.data())) return;
  bool ran;
  {
    cStoredRunTable run(table);
    cRunContext context;
    context.table = &run;
    ran = procRunAll(name.c_str(), &context) == 1;
  }
  setCurrentExecutor(call.executor);
  table.close();
  truth(r, ran);
}

// The named macro of another table file, run by the table runner on the
// table opened for the call and closed after it: true only when the macro
// was found and ran.
void macroEx(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  cString file = resolveRunFileName(*call.executor, a.text().c_str());
  std::string name = a.text();
  std::unique_ptr<cTable> table(newOpenTable(file.data()));
  if (!table) return;
  cMacro macro;
  bool ran = tableGetMacro(table.get(), macro, name.c_str(), nullptr) &&
             tableRunMacro(table.get(), &macro, nullptr, nullptr);
  setCurrentExecutor(call.executor);
  truth(r, ran);
}

void subtable(const BuiltinCall& call, BuiltinResult& r, int kind) {
  BuiltinArgs a(call);
  std::string object = a.text();
  std::string name = a.text();
  int32_t flag = kind == 1 ? (a.integer() ? 1 : 0) : 0;
  cRunView* view = call.executor->view();
  truth(r, view && view->subtableAction(kind, object.c_str(), name.c_str(), flag));
  setCurrentExecutor(call.executor);
}
void subtableMacro(const BuiltinCall& call, BuiltinResult& r) { subtable(call, r, 2); }
void subtableProc(const BuiltinCall& call, BuiltinResult& r) { subtable(call, r, 1); }

// Whether the text compiles as a condition for the run's table and locals;
// nothing runs.
void checkConditional(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string text = a.text();
  cBuffer code;
  truth(r, runCompile(&code, text.c_str(), call.executor->table(), call.executor->locals(), 1, 0, nullptr) == 1);
}

void setConditional(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  std::string name = a.text();
  std::string text = a.text();
  cTable* table = runStoredTable(*call.executor);
  if (!table) {
    qoErrorSetMsg(kMsgNoTableHandle);
    return;
  }
  truth(r, table->setConditional(name.c_str(), text.c_str()) != 0);
}

void notifyCommand(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  std::string command = a.text();
  cRunView* view = call.executor->view();
  if (!view || view->viewType() != kFormView) {
    cString message = cString("notifyCommand") + kMsgFormViewOnlyTail;
    qoErrorSetMsg(message.data());
    return;
  }
  view->postCommand(command.c_str());
}

// The event value: a copy of the run's event taken by getInfo; the other
// methods read the copy.
cEvent& eventOf(BuiltinArgs& a) { return a.object<cEvent>(TYPE_EVENT); }

void getInfo(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cEvent& event = eventOf(a);
  const cEvent* running = call.executor->event();
  event = running ? *running : cEvent();
}
void objectName(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  result = eventOf(a).objName();
}
template <int (cEvent::*F)() const>
void number(const BuiltinCall& call, BuiltinResult& r) {
  BuiltinArgs a(call);
  r.word = static_cast<uint32_t>((eventOf(a).*F)());
}
void eventCommand(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  cString& result = a.result();
  result = eventOf(a).command();
}

}  // namespace

void installProcedureBuiltins() {
  const BuiltinEntry entries[] = {
      {{65, -1}, proc},          {{66, -1}, procEx},          {{67, -1}, macroEx},        {{68, -1}, subtableMacro},
      {{69, -1}, subtableProc},  {{70, -1}, checkConditional}, {{71, -1}, setConditional}, {{101, -1}, notifyCommand},
      {{388, -1}, getInfo},      {{389, -1}, objectName},     {{390, -1}, number<&cEvent::event>},
      {{391, -1}, eventCommand}, {{392, -1}, number<&cEvent::value>}, {{393, -1}, number<&cEvent::x>},
      {{394, -1}, number<&cEvent::y>},
  };
  installBuiltins(entries);
}
