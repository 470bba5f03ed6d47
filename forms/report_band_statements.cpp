// A report band's initial values and assignments run by the language over
// the band's record and range while page composition fills the band.
#include "forms/report_band_statements.h"

#include <string>

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/messages.h"
#include "forms/report_view.h"
#include "forms/user_item.h"
#include "language/actions/action.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "language/variables/variables.h"
#include "storage/records/table_records.h"
#include "storage/tables/table.h"

namespace {

// The band's variables for one text, written back and freed at the end.
class cBandVariables {
 public:
  // The list may be null, so callers test list() before running a text.
  explicit cBandVariables(cUserItem& band) : list_(band.GetVarList()) {}
  // Values go back to the band's items before the list that holds them is deleted. This also
  // happens after a text that failed.
  ~cBandVariables() {
    if (!list_) return;
    varListToItems(list_);
    deleteVarList(list_);
  }
  cBandVariables(const cBandVariables&) = delete;
  cBandVariables& operator=(const cBandVariables&) = delete;
  cVarList* list() const { return list_; }

 private:
  cVarList* list_;
};

cString bandStatementText(const cUserItem& band, int32_t code) {
  cAction action;
  band.findAction(code, action);
  return action.param();
}

}  // namespace

// Each text gets its own variable list. The first list is written back when its block closes, so
// the assignments start from the initial values. With n = 10 and a range of 10 to 14, the initial
// values run once on record 10 and the assignments run over 10 to 14.
void runReportBandStatements(cUserItem& band, const cReportBandRun& run, long n, long first, long last,
                             const std::function<void(const char* task)>& failed) {
  // The error state is cleared as soon as failed returns, so the callback has to take the message
  // while it runs.
  auto report = [&](const char* task) {
    if (failed) failed(task);
    qoErrorClear();
  };
  const cString initial = bandStatementText(band, EVENT_OPEN);
  if (initial.hasContent()) {
    cBandVariables variables(band);
    if (variables.list()) {
      // A record number outside the table, such as 0 in an empty table, skips the read; the text
      // then runs on what the buffer already holds.
      if (run.table && run.record && n >= 0 && n < run.table->entries()) run.table->records().recRead(run.record, n);
      int ok;
      // The run table is local to this branch because the context keeps its address and must not
      // outlive it.
      if (run.table) {
        cStoredRunTable table(*run.table);
        cRunContext context{run.view, &table, variables.list()};
        ok = procRunTextOnRecord(initial, &context, n, run.record);
      } else {
        cRunContext context{run.view, nullptr, variables.list()};
        ok = procRunTextOnRecord(initial, &context, n, run.record);
      }
      if (!ok) report(kMsgTaskBandInitialValues);
    }
  }
  if (!run.table) return;
  const cString assignments = bandStatementText(band, EVENT_RECORDMOVED);
  if (assignments.isBlank()) return;
  cBandVariables variables(band);
  if (!variables.list()) return;
  cStoredRunTable table(*run.table);
  cRunContext context{run.view, &table, variables.list()};
  int32_t position = 0;
  if (!procRunTextRange(assignments, &context, &position, first, last)) report(kMsgTaskBandAssignments);
}

// The message is copied into deferred at once, since the caller clears the error state afterwards.
// Later failures are dropped for as long as shown stays set.
void deferBandFailure(const cUserItem& band, const char* task, int32_t& shown, cString& deferred, HWND view) {
  if (shown) return;
  shown = 1;
  const cString& name = band.getName();
  std::string line = name.data() ? name.data() : "";
  line += kMsgActionUnusableSeparator;
  line += task;
  qoErrorSetTask(line.c_str());
  deferred = qoErrorGetMsg();
  // Posting returns at once, so the message is shown only after the current work has gone back to
  // the message loop.
  if (view) PostMessageA(view, DOC_SHOWDEFERREDERROR, 0, 0);
}

void cReportView::evaluateBand(cUserItem& band, long record, long first, long last) {
  // Set before the statements run, so that built-ins asking the view about its band find this one.
  evalBand = &band;
  const cReportBandRun run{this, table, recordBuffer()};
  runReportBandStatements(band, run, record, first, last, [&](const char* task) {
    // Pages composed for the printer say nothing of their failures.
    if (!printing) reportBandFailure(band, task == kMsgTaskBandAssignments);
  });
}

void cReportView::reportBandFailure(cUserItem& band, int assignments) {
  deferBandFailure(band, assignments ? kMsgTaskBandAssignments : kMsgTaskBandInitialValues, bandErrorShown,
                   deferredError, hwnd);
}

// The kept text is put back into the error state and blanked before it is shown, so a second
// request arriving meanwhile finds nothing left to show.
void cReportView::showDeferredError() {
  if (deferredError.isBlank()) return;
  qoErrorSetMsg(deferredError);
  deferredError.setBlank();
  qoErrorShow(hwnd);
}
