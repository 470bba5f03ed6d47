// Exercised by tests/app/start_up_test.cpp.
#include "app/start_libraries.h"

#include "controls/rich_text_library.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/installed_service.h"
#include "core/messages.h"
#include "services/app_info.h"
#include "services/message_boxes.h"
#include "shell/login_dialog.h"
#include "storage/server/odbc_library.h"
#include "storage/tables/any_file.h"
#include "storage/tables/table_users.h"

namespace {

cInstalledService<cStartLibraries>& installedStartLibraries() {
  static cInstalledService<cStartLibraries> slot;
  return slot;
}

}  // namespace

bool cStartLibraries::loadRichText() { return LoadWordLibrary() != 0; }

bool cStartLibraries::loadOdbc() { return LoadODBCLibrary() != nullptr; }
void cStartLibraries::freeOdbc() { FreeODBCLibrary(); }

bool cStartLibraries::login(HWND owner, const char* startDocument) {
  cString baseName;
  if (!cAnyFile(startDocument).basefile(baseName)) {
    qoErrorShow(owner);
    return false;
  }
  // A start document without a table has no rights to ask for: the login
  // alone is enough (asking would refuse every user for ever).
  if (baseName.isBlank()) return askLogin(owner);
  // The base table's name is kept relative to its document.
  cFileName base;
  base.fullWithFriend(baseName, startDocument, "YB");
  for (;;) {
    if (!askLogin(owner)) return false;
    if (dbxGetUserRight(base) & RIGHT_OPEN) return true;
    MbError(owner, kMsgNoRightToOpen);
  }
}

bool cStartLibraries::askLogin(HWND owner) {
  char id[kUserIdMax + 1] = {};
  char password[kUserPasswordMax + 1] = {};
  if (!DlgGetUserID(owner, id, password, 1, 1)) return false;
  qoApp()->setUser(id, password);
  return true;
}

cStartLibraries& startLibraries() { return installedStartLibraries().get(); }

cStartLibraries* installStartLibraries(cStartLibraries* libraries) { return installedStartLibraries().install(libraries); }
