// Stamping, deleting and renaming a table with its companion files.
// Exercised by tests/storage/tables/table_name_test.cpp.
#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/str_functions.h"
#include "services/app_info.h"
#include "storage/dictionary/dictionary.h"
#include "storage/files/file_moves.h"
#include "storage/files/positioned_io.h"
#include "storage/files/table_documents.h"
#include "storage/tables/kept_table_files.h"
#include "storage/tables/table_companions.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_lock.h"
#include "storage/tables/table_name.h"

namespace {

// The stamp as it is kept: at most 15 bytes, cut before a character that
// would not fit whole, NUL-filled to 16.
void stampField(const char* stamp, char (&out)[TABLE_STAMP_SIZE]) {
  std::memset(out, 0, sizeof out);
  int n = strCharBoundary(stamp, strLen(stamp), TABLE_STAMP_SIZE - 1);
  if (n) std::memcpy(out, stamp, n);
}

// Opens the table file and reads its header; "YB file이 아닙니다." without the
// tag.
HFILE openHeader(const char* path, bool forWrite, unsigned char* header) {
  HFILE file = forWrite ? qoOpenFileNoShare(path) : qoOpenFileReadNoShare(path);
  if (!file) return nullptr;
  if (!qoio::readAt(file, 0, header, TABLE_HEADER_SIZE) || !tableHeaderHasTag(header)) {
    qoCloseFile(file);
    qoErrorSetMsg(kMsgNotATableFile);
    qoErrorSetFile(path);
    return nullptr;
  }
  return file;
}

bool stampIs(const unsigned char* header, const char (&stamp)[TABLE_STAMP_SIZE]) {
  return std::memcmp(header + TH_OFFSET_PROJECT_STAMP, stamp, TABLE_STAMP_SIZE) == 0;
}

bool stampEmpty(const unsigned char* header) { return header[TH_OFFSET_PROJECT_STAMP] == 0; }

int otherProject(const char* path) {
  qoErrorSetMsg(kMsgTableOfOtherProject);
  qoErrorSetFile(path);
  return 0;
}

// Parent links and child tables are kept as the dictionary items
// "ParentList" and "ChildList", which exist only while a list holds items.
bool hasRelations(const char* path) {
  qoErrorStop();
  bool related = dicxIsName(path, DIC_NAME_PARENT_LIST, DIC_PARENT_LIST) ||
                 dicxIsName(path, DIC_NAME_CHILD_LIST, DIC_CHILD_LIST);
  qoErrorStart();
  return related;
}

// True when the file is missing or nobody else holds it open.
bool freeToChange(const char* name) {
  if (!qoio::fileExistsQuiet(name)) return true;
  HFILE file = qoOpenFileReadNoShare(name);
  if (!file) return false;
  qoCloseFile(file);
  return true;
}

void deleteQuietly(const char* name) { _DeleteFile(name); }

}  // namespace

int cTableName::setProjectStamp(const char* stamp) const {
  unsigned char header[TABLE_HEADER_SIZE];
  HFILE file = openHeader(*this, true, header);
  if (!file) return 0;
  char wanted[TABLE_STAMP_SIZE];
  stampField(stamp, wanted);
  int ok = 1;
  if (!stampEmpty(header))
    ok = stampIs(header, wanted) ? 1 : otherProject(*this);
  else
    ok = qoio::writeAt(file, TH_OFFSET_PROJECT_STAMP, wanted, TABLE_STAMP_SIZE);
  qoCloseFile(file);
  return ok;
}

int cTableName::clearProjectStamp(const char* stamp) const {
  unsigned char header[TABLE_HEADER_SIZE];
  HFILE file = openHeader(*this, true, header);
  if (!file) return 0;
  char given[TABLE_STAMP_SIZE];
  stampField(stamp, given);
  int ok = 1;
  if (!stampEmpty(header)) {
    const char zeros[TABLE_STAMP_SIZE] = {};
    ok = stampIs(header, given) ? qoio::writeAt(file, TH_OFFSET_PROJECT_STAMP, zeros, TABLE_STAMP_SIZE)
                                : otherProject(*this);
  }
  qoCloseFile(file);
  return ok;
}

namespace {

bool moveAsideIfThere(cFileMoves& moves, const char* name) {
  return !qoio::fileExistsQuiet(name) || moves.moveAside(name);
}

// Whether nobody else has the table file open: the open without sharing
// that proves it leaves the file layer's message when it fails.
bool tableFree(const char* path) {
  HFILE file = qoOpenFileReadNoShare(path);
  if (!file) return false;
  qoCloseFile(file);
  return true;
}

}  // namespace

int tableMayBeDeleted(const char* path) {
  if (!qoio::fileExistsQuiet(path)) return 1;
  unsigned char header[TABLE_HEADER_SIZE];
  HFILE file = openHeader(path, false, header);
  if (!file) return 0;
  qoCloseFile(file);
  char running[TABLE_STAMP_SIZE];
  stampField(qoApp()->projectStamp(), running);
  if (!stampEmpty(header) && !stampIs(header, running)) return otherProject(path);
  if (hasRelations(path)) {
    qoErrorSetMsg(kMsgLinkedTable);
    qoErrorSetFile(path);
    return 0;
  }
  int fields = cTableName(path).fldCount();
  if (fields < 0) return 0;
  // Nothing is deleted while any companion is held by someone else.
  int companions = tableCompanionCount(fields);
  for (int i = 0; i < companions; ++i) {
    cString name = tableCompanion(path, fields, i);
    if (!freeToChange(name)) {
      qoErrorSetFile(name);
      return 0;
    }
  }
  return 1;
}

int cTableName::kill(DeletionFlush flush) const {
  const char* path = *this;
  if (!qoio::fileExistsQuiet(path)) return 1;
  if (!tableMayBeDeleted(path)) return 0;
  int fields = fldCount();
  if (fields < 0) return 0;
  int companions = tableCompanionCount(fields);
  // The forms and reports based on the table go with it, or nothing goes.
  std::vector<cBasedDocument> documents = tableBasedDocuments(path);
  if (!tableDocumentsChangeable(documents)) return 0;
  closeKeptTableFiles(path);
  // Every file is moved aside first, the documents first and the table
  // file last; only when all of them moved are they deleted, so a failure
  // on the way puts the table and its documents back whole.
  cFileMoves moves;
  for (const cBasedDocument& document : documents)
    if (!moves.moveAside(document.path)) return moves.fail(kMsgCannotDeleteFile, document.path);
  for (int i = 0; i < companions; ++i) {
    if (i == TABLE_FIXED_COMPANIONS)
      for (int j = 0; j < tableOldCompanionCount(); ++j)
        if (!moveAsideIfThere(moves, tableOldCompanion(path, j))) return moves.fail(kMsgCannotDeleteFile, path);
    if (!moveAsideIfThere(moves, tableCompanion(path, fields, i))) return moves.fail(kMsgCannotDeleteFile, path);
  }
  if (!moves.moveAside(path)) return moves.fail(kMsgCannotDeleteFile, path);
  return moves.dropAside(kMsgCannotDeleteFile, path, flush);
}

int cTableName::rename(const char* newPath) const {
  const char* path = *this;
  if (!tableFree(path)) return 0;
  int fields = fldCount();
  if (fields < 0) return 0;
  if (hasRelations(path)) {
    qoErrorSetMsg(kMsgUnlinkBeforeRename);
    qoErrorSetFile(path);
    return 0;
  }
  // Every companion must be free and its new name unused before anything
  // moves, so that a table is never left half renamed.
  int companions = tableCompanionCount(fields);
  for (int i = 0; i < companions; ++i) {
    cString from = tableCompanion(path, fields, i);
    if (!qoio::fileExistsQuiet(from)) continue;
    cString to = tableCompanion(newPath, fields, i);
    if (!freeToChange(from)) {
      qoErrorSetFile(from);
      return 0;
    }
    if (qoio::fileExistsQuiet(to)) {
      qoErrorSetMsg(kMsgTableNameTaken);
      qoErrorSetFile(to);
      return 0;
    }
  }
  // The forms and reports based on the table must all take the new name.
  std::vector<cBasedDocument> documents = tableBasedDocuments(path);
  if (!tableDocumentsChangeable(documents)) return 0;
  closeKeptTableFiles(path);
  if (!dbxLockFile(path)) return 0;
  cFileMoves moves;
  bool moved = moves.move(path, newPath);
  for (int i = 0; moved && i < companions; ++i) {
    cString from = tableCompanion(path, fields, i);
    if (qoio::fileExistsQuiet(from)) moved = moves.move(from, tableCompanion(newPath, fields, i));
  }
  // The new names reach the disk in one flush of the folder before the
  // documents are pointed at them: a power cut after the return neither
  // brings the old names back nor leaves the table half renamed. Names
  // that cannot be made durable are not kept.
  moved = moved && moves.namesDurable();
  if (moved && !tableDocumentsRepoint(documents, newPath)) {
    // The documents' reason is the one told: the files go back quietly.
    qoErrorStop();
    moves.fail(kMsgCannotRenameFile, path);
    dbxUnlockFile(path);
    qoErrorStart();
    return 0;
  }
  if (!moved) {
    moves.fail(kMsgCannotRenameFile, path);
    qoErrorStop();
    dbxUnlockFile(path);
    qoErrorStart();
    return 0;
  }
  for (int i = 0; i < tableOldCompanionCount(); ++i) deleteQuietly(tableOldCompanion(path, i));
  dbxUnlockFile(newPath);
  return 1;
}
