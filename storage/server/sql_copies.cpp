#include "storage/server/sql_copies.h"

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "services/wait_cursor.h"
#include "storage/files/positioned_io.h"
#include "storage/rewrites/table_copies.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/server/odbc_library.h"
#include "storage/tables/server_connect.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

bool hasText(const char* text) { return text && *text; }

// Closes a handle; a message left by the work on it stays.
void closeKeepingMessage(void* handle) {
  cString said = qoErrorGetMsg();
  odbcClose(handle);
  if (said.hasContent()) qoErrorSetMsg(said);
}

// The rows of the temporary table appended to the target in the mode.
int copyFromTemporary(const char* temporary, const char* target, int mode) {
  cTable rows;
  if (!rows.open(temporary)) return 0;
  cCopyToFile request;
  request.mode = mode;
  request.target = target;
  request.first = 0;
  request.last = rows.entries() - 1;
  request.runTrigger = 1;
  request.successWhenEmpty = 1;
  return rows.rewrites().copyToFile(request);
}

// Deletes a table file with its side files, quietly.
void dropTemporary(const char* path) {
  cString said = qoErrorGetMsg();
  qoErrorStop();
  cTableName(path).kill();
  if (qoIsFile(path)) qoDeleteFile(path);
  qoErrorStart();
  if (said.hasContent()) qoErrorSetMsg(said);
}

// Mode 4 makes the target anew from the server: the old table goes first,
// and its deletion reaches the disk with the new table's names, in the one
// flush of the folder that ends the new table's making. When no table is
// made the folder is flushed for the deletion alone.
template <class Make>
int makeInPlaceOf(const char* target, Make make) {
  bool replaces = qoio::fileExistsQuiet(target);
  if (!cTableName(target).kill(DeletionFlush::ByCaller)) return 0;
  int ok = make();
  if (!replaces || qoio::fileExistsQuiet(target)) return ok;
  if (ok) return qoio::syncFolderOf(target) ? 1 : 0;
  qoio::syncFolderOfQuietly(target);
  return 0;
}

}  // namespace

int sqlExecuteInto(void* handle, const char* select, const char* targetPath, int mode) {
  if (!handle) return qoErrorSetMsg(kMsgServerNotConnected);
  if (!hasText(select)) return qoErrorSetMsg(kMsgSelectNotSpecified);
  if (!hasText(targetPath)) return odbcExecuteEx(handle, select, "");
  if (mode == 2 || mode == 3) {
    if (!qoIsFile(targetPath)) return odbcExecuteEx(handle, select, targetPath);
    cTable target;
    if (!target.open(targetPath)) return 0;
    return odbcExecute(handle, select, &target);
  }
  if (mode == 4) return makeInPlaceOf(targetPath, [&] { return odbcExecuteEx(handle, select, targetPath); });
  return 0;
}

int sqlExecute(const char* select, const char* targetPath, int mode) {
  cWaitCursor wait;
  void* handle = odbcOpen();
  if (!handle) return 0;
  cConnect copy = currentConnection();
  int ok = odbcConnect(handle, copy) && sqlExecuteInto(handle, select, targetPath, mode);
  closeKeepingMessage(handle);
  return ok ? 1 : 0;
}

int sqlTable(const char* targetPath, const char* serverTable, int mode) {
  cWaitCursor wait;
  const char* target = targetPath ? targetPath : "";
  bool exists = hasText(target) && qoIsFile(target);
  char temporary[QO_MAX_PATH] = {};
  const char* into = target;
  if ((mode == 2 || mode == 3) && exists) {
    _GetTempFileName(temporary, "", ".TMP");
    into = temporary;
  } else if (mode != 2 && mode != 3 && mode != 4) {
    into = "";
  }
  cConnect copy = currentConnection();
  copy.table = serverTable ? serverTable : "";
  if (mode == 4) return makeInPlaceOf(target, [&] { return odbcImportTableWrap(copy, into); });
  int ok = odbcImportTableWrap(copy, into);
  if (!temporary[0]) return ok;
  if (ok) ok = copyFromTemporary(temporary, target, mode);
  dropTemporary(temporary);
  return ok;
}
