/*
 * Keeps the one host slot, built on first use, through which the current host is read and
 * replaced; the base class answers null to both questions.
 */
#include "language/language_host.h"

#include "core/installed_service.h"

namespace {

cInstalledService<cLanguageHost>& installed() {
  static cInstalledService<cLanguageHost> slot;
  return slot;
}

}  // namespace

cRunView* cLanguageHost::viewOfWindow(HWND) { return nullptr; }

cVarList* cLanguageHost::globalVariables() { return nullptr; }

cLanguageHost& languageHost() { return installed().get(); }

cLanguageHost* setLanguageHost(cLanguageHost* host) { return installed().install(host); }
