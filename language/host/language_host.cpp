/*
 * Supplies the behaviour of a host with no application above it, where lookups yield null and
 * opening a document fails with a message, and keeps the one slot through which languageHost() and
 * setLanguageHost() share the current host.
 */
#include "language/host/language_host.h"

#include "core/error_state.h"
#include "core/installed_service.h"
#include "core/messages.h"

namespace {

// The slot is built on the first call, so code running during another unit's static initialisation
// can already ask for the host.
cInstalledService<cLanguageHost>& installedLanguageHost() {
  static cInstalledService<cLanguageHost> slot;
  return slot;
}

}  // namespace

cRunView* cLanguageHost::viewOfWindow(HWND) { return nullptr; }

cListAccess* cLanguageHost::listAccess(cRunView*, const char*, bool) { return nullptr; }
cChartAccess* cLanguageHost::chartAccess(cRunView*, const char*) { return nullptr; }
cMediaAccess* cLanguageHost::mediaAccess(cRunView*, const char*) { return nullptr; }

cCalendarAccess* cLanguageHost::calendarAccess(cRunView*, const char*) { return nullptr; }
cFormObjects* cLanguageHost::formObjects(cRunView*) { return nullptr; }

cVarList* cLanguageHost::globalVariables() { return nullptr; }

int cLanguageHost::printReport(HWND, const char*, cTable*, long, int, const char*, int) {
  return qoErrorSetMsg(kMsgReportsNotBuilt);
}

int cLanguageHost::runFormDialog(HWND, const char*, cTable*, const char*, long*) {
  return qoErrorSetMsg(kMsgFormsNotBuilt);
}

int cLanguageHost::runQuery(const char*, cString&) { return qoErrorSetMsg(kMsgQueriesNotBuilt); }

// Sets no message, unlike the three functions above: the 0 reads as a cancelled selection, and the
// caller's fields text stays untouched.
int cLanguageHost::askGroupFields(HWND, cTable*, cString&) { return 0; }

cLanguageHost& languageHost() { return installedLanguageHost().get(); }

cLanguageHost* setLanguageHost(cLanguageHost* host) { return installedLanguageHost().install(host); }
