#include "app/start_libraries.h"

#include "core/error_state.h"
#include "core/installed_service.h"
#include "core/messages.h"

namespace {

cInstalledService<cStartLibraries>& installedStartLibraries() {
  static cInstalledService<cStartLibraries> slot;
  return slot;
}

}  // namespace

bool cStartLibraries::loadRichText() {
  qoErrorSetMsg(kMsgRichTextNotBuilt);
  return false;
}

bool cStartLibraries::loadOdbc() {
  qoErrorSetMsg(kMsgOdbcNotBuilt);
  return false;
}
void cStartLibraries::freeOdbc() {}

bool cStartLibraries::login(HWND owner, const char*) {
  qoErrorSetMsg(kMsgLoginNotBuilt);
  qoErrorShow(owner);
  return false;
}

bool cStartLibraries::askLogin(HWND owner) {
  qoErrorSetMsg(kMsgLoginNotBuilt);
  qoErrorShow(owner);
  return false;
}

cStartLibraries& startLibraries() { return installedStartLibraries().get(); }

cStartLibraries* installStartLibraries(cStartLibraries* libraries) { return installedStartLibraries().install(libraries); }
