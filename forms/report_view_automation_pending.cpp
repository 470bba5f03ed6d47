// The few automation members the report view calls, until the automation
// of the view comes in its own files (report_band_statements.cpp,
// report_view_actions.cpp); this file then goes. Until then no band runs
// statements, no macro is found and the menu set stays empty.
#include "core/error_state.h"
#include "forms/report_view.h"
#include "language/actions/macro.h"
#include "language/actions/menu_build.h"

long cReportView::entries() const { return totalPages(); }

HMENU cReportView::menuHandle() const { return menus.bar ? menus.bar->menu() : nullptr; }

void cReportView::menuCommand(uint16_t, int) {}

int cReportView::installMenus(const char* name) { return viewSetMenus(this, menus, name); }

void cReportView::evaluateBand(cUserItem&, long, long, long) {}

void cReportView::showDeferredError() {
  if (!deferredError.hasContent()) return;
  qoErrorSetMsg(deferredError);
  deferredError.setBlank();
  qoErrorShow(hwnd);
}

int cReportView::loadMacro(const char*, cMacro&) { return 0; }

int cReportView::runMacro(cMacro&) { return 1; }
