// The statements a report band runs while one of its instances is filled:
// its initial values on the band's record, then its assignments over the
// band's record range, both reading and writing the band's variable boxes
// through the variables of the band. The first failure after a layout is
// kept and shown once the page is painted.
#pragma once

#include <cstdint>
#include <functional>

#include "core/cstring.h"
#include "platform/wintypes.h"

class cRunView;
class cTable;
class cUserItem;

// What the statements of a band run with: the view they belong to (the
// language's report built-ins ask it for the page and the band's range),
// its table (may be null: then only the initial values run) and the view's
// record buffer, into which the band's record is read.
struct cReportBandRun {
  cRunView* view = nullptr;
  cTable* table = nullptr;
  char* record = nullptr;
};

// Runs the band's initial values (its open event's text) on record n, then
// its assignments (its record-moved event's text) over first..last; the
// values of the variables are written back into the band's elements. A
// text that fails calls failed with its task line (kMsgTaskBandInitialValues
// or kMsgTaskBandAssignments) while the failure is in the error state; the
// error state is clear when this returns.
void runReportBandStatements(cUserItem& band, const cReportBandRun& run, long n, long first, long last,
                             const std::function<void(const char* task)>& failed);

// Keeps a band's failure to be shown after painting: only the first one
// after a layout (shown set then). The task line (band name, " : ", task)
// goes to the error's trail, the whole text is kept in deferred and
// DOC_SHOWDEFERREDERROR is posted to the view's window.
void deferBandFailure(const cUserItem& band, const char* task, int32_t& shown, cString& deferred, HWND view);
