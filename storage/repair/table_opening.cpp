// Opening a table whole: what a stopped process left is finished first (a
// replacement of the table cut short, a blob store written anew with its
// records), then the file is opened with its user counted and its rights,
// fields, relations, index files and triggers; a table of an earlier
// version, and its side files, are converted on the way.
// Exercised by tests/storage/tables/table_open_test.cpp.
#include <optional>
#include <vector>

#include "core/cstring.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "storage/dictionary/dictionary.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_table_file.h"
#include "storage/indexes/table_indexes.h"
#include "storage/records/table_triggers.h"
#include "storage/repair/side_file_upgrade.h"
#include "storage/repair/table_repair.h"
#include "storage/rewrites/blob_store_exchange.h"
#include "storage/rewrites/table_swap.h"
#include "storage/tables/field.h"
#include "storage/tables/relations.h"
#include "storage/tables/server_tables.h"
#include "storage/tables/table.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_header_words.h"
#include "storage/tables/table_lock.h"
#include "storage/tables/table_users.h"

namespace {

constexpr uint16_t kOldDocNameType = 17;

// The connection text of a server-linked table at the data start.
bool readServerLink(HFILE file, int32_t dataStart, cString& out) {
  int32_t length = 0;
  int64_t size = qoGetFileLength(file);
  if (!readI32At(file, dataStart, length) || length < 0 || dataStart + 4 + static_cast<int64_t>(length) > size)
    return qoErrorSetMsg(kMsgBadFileStructure);
  std::vector<char> text(static_cast<size_t>(length) + 1, 0);
  if (length && !qoio::readAt(file, dataStart + 4, text.data(), length)) return false;
  out = text.data();
  return true;
}

}  // namespace

int cTable::open(const char* path) {
  if (!open(path, 0)) return 0;
  return logicalOrder.siCreate();
}

int cTable::open(const char* path, uint16_t mode) {
  close();
  // A replacement of this table that a crash cut short is finished first:
  // the table is then the new one whole, never the old one with some of
  // the new one's files.
  if (path) tableSwapFinishCut(path);
  if (!path) qoErrorSetMsg(kMsgFileNotFound);
  if (!path || !qoIsFile(path)) {
    qoErrorSetFile(path);
    qoErrorSetTask(kMsgTaskOpenTable);
    return 0;
  }
  // A blob store and records written anew together and left by a stopped
  // process are put in place, or dropped, before anything reads them.
  blobStoreExchangeSettle(path);
  // The header is checked before anything is written to the file: a file
  // that is not a table of ours is left exactly as it is.
  pathName = path;
  file = tableOpenShared(path, true);
  int ok = file && IsTableFile(file) && _ReadHeader(mode);
  if (file) qoCloseFile(file);
  file = nullptr;
  // A user that ended without closing leaves the user counter raised.
  bool usersLeft = false;
  if (ok) {
    tableClearStaleState(path, &usersLeft);
    rights = dbxGetUserRight(path);
    if (!rights) {
      qoErrorSetMsg(kMsgNoRightToOpen);
      ok = 0;
    }
  }
  cString serverLinkText;
  // A table on a read-only medium (a CD-ROM, a mounted image, a read-only
  // share) is read through a handle for reading; its writes are refused.
  bool onReadOnlyMedium = qoGetDriveType(path) == DRIVE_CDROM;
  for (bool again = ok != 0; again;) {
    again = false;
    // The fields' texts, the relations, the index checks and the triggers
    // read the dictionary: opened once for all of them.
    std::optional<cDicReading> dictionary(path);
    file = tableOpenChecked(path, onReadOnlyMedium);
    ok = file != nullptr;
    if (ok) {
      char dirPart[QO_MAX_PATH];
      dirPart[0] = 0;
      qoSplitPath(dirPart, path, 2);
      folder = dirPart;
      readOnly = onReadOnlyMedium;
      ok = _ReadHeader(mode);
    }
    if (ok && !readOnly) {
      ok = tableChangeUsers(file, 1);
      userCounted = ok != 0;
    }
    if (ok && !readOnly) ok = tableUserCounter(file, true) >= 0;
    if (ok) ok = _ReadFldAll();
    if (ok && !(mode & 0x0001)) ok = _ReadFldTextAll();
    if (ok) {
      uint16_t relationMode = mode;
      if (relationMode & 0x0008) relationMode |= 0x0040;
      ok = relations().load(this, relationMode);
    }
    if (ok && header.version == TABLE_VERSION_300) {
      // Converted once; then the file is opened again as version 301.
      dictionary.reset();
      ok = convertTableTo301(this);
      if (userCounted) tableChangeUsers(file, -1);
      userCounted = false;
      qoCloseFile(file);
      file = nullptr;
      // A converted file gets its primary-key index anew.
      if (ok) ok = fiRebuildIndexesOfFile(path, FI_REBUILD_PRIMARY);
      again = ok != 0;
      continue;
    }
    // A server-linked table keeps its rows and their key on the server: its
    // record area is empty, so there are no index files to check or build.
    if (ok && !(header.fileStyle & FILESTYLE_SERVER))
      ok = fiCheckIndexesOnOpen(this, (mode & 0x0008) ? mode | 0x0040 : mode, usersLeft && !readOnly);
    if (ok) {
      for (int i = 0; i < fields.count(); ++i) {
        cFld* f = fields.item(i);
        if (f->type != kOldDocNameType) continue;
        f->type = TYPE_STR;
        f->format = 1;
      }
    }
    if (ok && !(mode & 0x0001)) {
      // A trigger that does not compile is shown here and the open goes on.
      triggers().loadTriggers();
      triggers().compileTriggerAll();
    }
    if (ok && !readOnly) {
      // Side files of earlier versions are read into the current ones once.
      dicConvertFromVD(path);
      ok = blobConvertFromBD(this, path);
    }
    if (ok) relations().checkLinksOnOpen(this);
    if (ok && (header.fileStyle & FILESTYLE_SERVER)) {
      ok = readServerLink(file, header.dataStart, serverLinkText);
      if (ok) {
        serverLink = serverTables().open(this, serverLinkText);
        ok = serverLink != nullptr;
      }
    }
  }
  if (ok) return 1;
  // A failed open leaves nothing behind: the user it counted is taken back
  // and the object is closed.
  qoErrorStop();
  if (file && userCounted) tableChangeUsers(file, -1);
  qoErrorStart();
  userCounted = false;
  close();
  qoErrorSetFile(path);
  qoErrorSetTask(kMsgTaskOpenTable);
  return 0;
}
