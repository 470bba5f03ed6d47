// Exercised by tests/storage/rewrites/table_copies_test.cpp.
#include "storage/rewrites/table_swap.h"

#include <algorithm>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "platform/system/last_error.h"
#include "storage/files/backup_copy.h"
#include "storage/files/table_documents.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_kept.h"
#include "storage/sorting/physical_sort.h"
#include "storage/tables/table.h"
#include "storage/tables/table_companions.h"
#include "storage/tables/table_name.h"

namespace {

// The field count of the table at path, 0 when it is missing or unreadable.
int fieldsOf(const char* path) {
  if (!qoio::fileExistsQuiet(path)) return 0;
  qoErrorStop();
  int fields = cTableName(path).fldCount();
  qoErrorStart();
  return std::max(fields, 0);
}

bool deleteIfThere(const char* name) { return !qoio::fileExistsQuiet(name) || qoDeleteFile(name); }

// A flushed copy of `from`, made in the folder and put in place of `to` in
// one step; `from` stays as it is.
bool copyInPlaceOf(const char* from, const char* to, const char* folder, const char* title) {
  HFILE source = qoOpenFileRead(from);
  if (!source) return false;
  cBackupCopy copy;
  bool ok = copy.take(source, folder, title);
  qoCloseFile(source);
  return ok && copy.putInPlaceOf(to);
}

// Replaces `target` by the file `pending`, which keeps its own name: a
// second name of the pending file ("~" added, left over only by a crash
// here) is renamed over the target.
bool replaceKeeping(const char* target, const char* pending) {
  cString second(pending);
  second << "~";
  if (!deleteIfThere(second)) return false;
  if (!CreateHardLinkA(second, pending, nullptr)) {
    // A file system without second names (FAT, some network shares) gets
    // a flushed copy of the pending file instead, which keeps it whole too.
    char folder[QO_MAX_PATH] = {};
    qoSplitPath(folder, target, 2);
    if (GetLastError() != ERROR_ALREADY_EXISTS && copyInPlaceOf(pending, target, folder, nullptr)) return true;
    cString text(kMsgCannotRenameFile);
    text << "\n" << pending << "\n--> " << target;
    qoErrorSetSystem(text);
    return false;
  }
  if (!qoio::replaceWorkFile(target, second)) {
    _DeleteFile(second);
    return false;
  }
  // Done again after a failure past this file, the target is already
  // a name of the pending file: the rename of one name of a file over
  // another of its names leaves both, so the second goes here.
  if (qoio::fileExistsQuiet(second)) _DeleteFile(second);
  return true;
}

// Holds the pending table file without sharing while a replacement is
// being finished, so that two processes never finish it at once.
class cPendingHold {
 public:
  // The file layer's message when another process holds it.
  explicit cPendingHold(const char* pending) : file(qoOpenFileReadNoShare(pending)) {}
  ~cPendingHold() {
    if (file) qoCloseFile(file);
  }
  cPendingHold(const cPendingHold&) = delete;
  cPendingHold& operator=(const cPendingHold&) = delete;
  bool held() const { return file != nullptr; }

 private:
  HFILE file = nullptr;
};

// Step 2 of the replacement: every companion of the target replaced by
// the pending one's or deleted. `fields` is the larger field count of the
// two tables, so that every index file of either is met.
int finishCompanions(const char* target, const cString& pending, int fields) {
  fiKeptCloseTable(target);
  for (int i = 0; i < tableCompanionCount(fields); ++i) {
    cString from = tableCompanion(pending, fields, i);
    cString to = tableCompanion(target, fields, i);
    bool done = qoio::fileExistsQuiet(from) ? replaceKeeping(to, from) : deleteIfThere(to);
    if (!done) return 0;
  }
  for (int i = 0; i < tableOldCompanionCount(); ++i)
    if (!deleteIfThere(tableOldCompanion(target, i))) return 0;
  // The companions' new names reach the disk before the table file's.
  return qoio::syncFolderOf(target);
}

// What is left of the pending table once its table file is gone.
void dropPendingCompanions(const cString& pending, int fields) {
  qoErrorStop();
  for (int i = 0; i < tableCompanionCount(fields); ++i) qoDeleteFile(tableCompanion(pending, fields, i));
  qoErrorStart();
}

// The file beside the pending table that says the replacement takes the
// forms and reports of the table it replaces away with it.
cString documentsDropName(const cString& pending) {
  cString name(pending);
  name << ".DROP";
  return name;
}

// Steps 2 and 3: the companions, the replaced table's forms and reports
// when the replacement drops them, then the table file, then the pending
// companions dropped. Every step can be done again: the documents go
// while the pending table still stands for the replacement, so that a
// crash before its table file took the target's name leaves them to go at
// the next open; once they are gone, the word that they go is not needed.
int finish(const char* target, const cString& pending, int fields) {
  if (!finishCompanions(target, pending, fields)) return 0;
  const cString drop = documentsDropName(pending);
  if (qoio::fileExistsQuiet(drop) && (!tableDocumentsKill(target) || !qoDeleteFile(drop))) return 0;
  if (!qoio::replaceFile(target, pending)) return 0;
  dropPendingCompanions(pending, fields);
  return 1;
}

// Finishes the replacement whose pending table stands beside the target,
// unless another process holds it (finishing it itself).
int finishPending(const char* target, const cString& pending) {
  int fields = std::max(fieldsOf(target), fieldsOf(pending));
  cPendingHold hold(pending);
  if (!hold.held()) return 0;
  return finish(target, pending, fields);
}

// A made file's bytes on the disk before its name can stand for the target.
bool flushFile(const char* name) {
  HFILE file = qoOpenFile(name);
  if (!file) return false;
  bool flushed = FlushFileBuffers(file) != 0;
  if (!flushed) {
    qoErrorSetSystem(kMsgCannotWriteFile);
    qoErrorSetFile(name);
  }
  qoCloseFile(file);
  return flushed;
}

// Whether the replacement staged drops the replaced table's documents: the
// drop file made, or one that a replacement cut after its last step left
// deleted, on the disk before the pending table file takes its name.
bool stageDocumentsDrop(const char* target, const cString& pending, bool dropDocuments) {
  const cString drop = documentsDropName(pending);
  const bool there = qoio::fileExistsQuiet(drop);
  if (dropDocuments == there) return true;
  if (dropDocuments) {
    HFILE file = qoCreateFileOver(drop);
    if (!file) return false;
    qoCloseFile(file);
  } else if (!qoDeleteFile(drop)) {
    return false;
  }
  return qoio::syncFolderOf(target);
}

// Step 1: the made table's files, flushed, take the pending names,
// companions first and the table file last; pending companions left by a
// replacement cut before its table file's rename are dropped on the way.
int stage(const char* target, const char* made, const cString& pending, bool dropDocuments) {
  int fields = std::max(fieldsOf(target), fieldsOf(made));
  int count = tableCompanionCount(fields);
  for (int i = 0; i < count; ++i) {
    cString from = tableCompanion(made, fields, i);
    cString to = tableCompanion(pending, fields, i);
    bool done = qoio::fileExistsQuiet(from) ? flushFile(from) && qoio::replaceWorkFile(to, from) : deleteIfThere(to);
    if (!done) return 0;
  }
  return stageDocumentsDrop(target, pending, dropDocuments) && flushFile(made) && qoio::replaceFile(pending, made);
}

// Deletes the made table as far as it was staged, and the word that it
// drops the documents unless its table file took the pending name.
void dropStaged(const char* made, const cString& pending) {
  int fields = std::max(fieldsOf(made), fieldsOf(pending));
  qoErrorStop();
  if (!qoio::fileExistsQuiet(pending)) qoDeleteFile(documentsDropName(pending));
  for (int i = 0; i < tableCompanionCount(fields); ++i) {
    qoDeleteFile(tableCompanion(made, fields, i));
    qoDeleteFile(tableCompanion(pending, fields, i));
  }
  qoDeleteFile(made);
  qoErrorStart();
}

}  // namespace

cString tableMadeName(const char* target) {
  char folder[QO_MAX_PATH] = {};
  qoSplitPath(folder, target, QO_PATH_DRIVE_FOLDER);
  char name[QO_MAX_PATH] = {};
  _GetTempFileName(name, folder, "YB");
  return cString(name);
}

cString tablePendingName(const char* target) {
  cString resolved;
  if (!qoResolveAlias(target, resolved)) resolved = target;
  // The name itself goes into the pending name: a bare "~" would be the
  // pending table of every table of the folder, and the next open of any
  // of them would take a cut replacement of another for its own.
  cFileName full(resolved);
  cString pending = full.getDir();
  pending << "~" << full.getNameExt();
  return pending;
}

int tableSwapIn(const char* target, const char* made, bool dropDocuments) {
  cString pending = tablePendingName(target);
  // A replacement of the same target that a crash cut after its pending
  // table took its name is finished first: its table is the target now.
  if (qoio::fileExistsQuiet(pending) && !finishPending(target, pending)) return 0;
  if (!stage(target, made, pending, dropDocuments)) {
    dropStaged(made, pending);
    return 0;
  }
  return finishPending(target, pending);
}

void tableSwapFinishCut(const char* path) {
  cString pending = tablePendingName(path);
  if (!qoio::fileExistsQuiet(pending)) return;
  qoErrorStop();
  finishPending(path, pending);
  qoErrorStart();
}

namespace {

// Companions that emptying and filling a table leave as they are: the
// dictionary and the backups.
bool unchangedInPlace(int companion) { return companion == 0 || companion == 2 || companion == 4; }

// The companion `from` of the table, given a second name (link) or copied
// as `to`; a file system without second names gets a copy.
bool keepCompanion(const char* from, const char* to, bool link, const char* folder, const char* title) {
  if (link && CreateHardLinkA(to, from, nullptr)) return true;
  if (link && GetLastError() == ERROR_ALREADY_EXISTS) {
    qoErrorSetSystem(kMsgCannotWriteFile);
    qoErrorSetFile(to);
    return false;
  }
  return copyInPlaceOf(from, to, folder, title);
}

}  // namespace

cTableRestorePoint::~cTableRestorePoint() { release(); }

void cTableRestorePoint::release() {
  if (hold) qoCloseFile(hold);
  hold = nullptr;
}

int cTableRestorePoint::take(const char* title) {
  const char* path = table->path();
  pending = tablePendingName(path);
  fields = table->fldCount();
  // A pending table that is there still is another process's change.
  if (qoio::fileExistsQuiet(pending)) {
    qoErrorSetMsg(kMsgTableLocked);
    qoErrorSetFile(path);
    return 0;
  }
  cBackupCopy copy;
  if (!copy.take(table->fileHandle(), table->dir(), title)) return 0;
  cString made(copy.name());
  int ok = 1;
  for (int i = 0; ok && i < tableCompanionCount(fields); ++i) {
    cString from = tableCompanion(path, fields, i);
    if (qoio::fileExistsQuiet(from))
      ok = keepCompanion(from, tableCompanion(made, fields, i), unchangedInPlace(i), table->dir(), title);
  }
  if (ok) ok = stage(path, made, pending, false);
  if (!ok) {
    dropStaged(made, pending);
    return 0;
  }
  copy.placedByCaller();
  hold = qoOpenFileReadNoShare(pending);
  return 1;
}

int cTableRestorePoint::putBack() {
  const char* path = table->path();
  int ok = finishCompanions(path, pending, fields);
  // The table reopens its file under its own name: the pending one may be
  // opened by it only once nothing else holds it.
  release();
  // The index files were put back with it: none is out of step.
  if (ok) ok = replaceTableFile(table, pending, 0);
  if (ok) dropPendingCompanions(pending, fields);
  pending = "";
  return ok;
}

void cTableRestorePoint::drop() {
  if (pending.isBlank()) return;
  // Moved aside while still held, so that no open takes it for a crash's.
  char folder[QO_MAX_PATH] = {}, aside[QO_MAX_PATH] = {};
  qoSplitPath(folder, pending, QO_PATH_DRIVE_FOLDER);
  _GetTempFileName(aside, folder, "~DL");
  qoErrorStop();
  bool moved = qoio::replaceFile(aside, pending);
  release();
  qoDeleteFile(moved ? aside : pending.data());
  dropPendingCompanions(pending, fields);
  qoErrorStart();
  pending = "";
}
