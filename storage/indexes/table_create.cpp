// A new table: its file written whole with its fields (a server-linked
// table with its connection text), then the empty index files of its key
// and indexed fields, then the texts of its fields, then the folder's
// record of the new names.
// Exercised by tests/storage/tables/table_create_test.cpp.
#include <cstring>

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "platform/system/last_error.h"
#include "storage/dictionary/dictionary_making.h"
#include "storage/files/positioned_io.h"
#include "storage/indexes/index_kept.h"
#include "storage/indexes/index_table_file.h"
#include "storage/tables/field.h"
#include "storage/tables/field_descriptor.h"
#include "storage/tables/server_connect.h"
#include "storage/tables/table_companions.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_layout.h"
#include "storage/tables/table_name.h"

namespace {

int refuseNewTable(const char* message) { return qoErrorSetMsg(message); }

// Everything in front of the record area: header, descriptors, the zero gap
// and the zeroed security area.
unsigned char* buildPrefix(const cFldList& list, uint16_t recordSize, uint16_t style, int32_t dataStart) {
  unsigned char* bytes = static_cast<unsigned char*>(qo_calloc(1, static_cast<unsigned>(dataStart)));
  if (!bytes) return nullptr;
  int count = list.count();
  TABLEHEADER h{};
  h.tag[0] = 'Y';
  h.tag[1] = 'B';
  h.version = TABLE_VERSION;
  h.fieldCount = static_cast<uint16_t>(count);
  h.recordSize = recordSize;
  h.dataStart = dataStart;
  h.fileStyle = style;
  h.backupFlags = style == 0 ? BACKUP_NEW_TABLE : 0;
  h.reserved2 = 1;
  h.securityPos = tableSecurityPos(count, TABLE_VERSION);
  h.userCounterPos = tableUserCounterPos(count, TABLE_VERSION);
  tableHeaderEncode(h, bytes);
  for (int i = 0; i < count; ++i) fldDescEncode(*list.item(i), TABLE_VERSION, bytes + fldDescPos(i, TABLE_VERSION));
  return bytes;
}

bool writeTableFile(const char* path, const cFldList& list, uint16_t recordSize, uint16_t style,
                    const cConnect* link) {
  int32_t dataStart = tableDataStart(list.count(), TABLE_VERSION);
  unsigned char* prefix = buildPrefix(list, recordSize, style, dataStart);
  if (!prefix) return refuseNewTable(kMsgOutOfMemory);
  HFILE file = qoCreateFile(path);
  if (!file) {
    qo_free(prefix);
    return false;
  }
  bool ok = qoWrite(file, prefix, static_cast<DWORD>(dataStart)) != 0;
  qo_free(prefix);
  if (ok && (style & FILESTYLE_SERVER)) {
    // A server-linked table always carries its connection text, empty
    // values and all, so that readers find the length they expect.
    cConnect none;
    cString text = serverLinkText(link ? *link : none);
    unsigned char length[4];
    qole::putI32(length, text.length());
    ok = qoWrite(file, length, 4) && qoWrite(file, text.data(), static_cast<DWORD>(text.length()));
  }
  // The table is on the disk before its index files and dictionary name it.
  if (ok) ok = qoio::flushFile(file);
  if (!qoCloseFile(file)) ok = false;
  // A table file that was not written whole is no table: remove it.
  if (!ok) _DeleteFile(path);
  return ok;
}

// What a making that failed after the table file was written leaves:
// nothing that a later open would take for a table. The message of the
// failure stays.
int dropNewTable(const char* path, int fields) {
  DWORD cause = GetLastError();
  fiKeptCloseTable(path);
  qoErrorStop();
  for (int i = 0; i < tableCompanionCount(fields); ++i) {
    cString companion = tableCompanion(path, fields, i);
    if (qoIsFile(companion)) qoDeleteFile(companion);
  }
  qoDeleteFile(path);
  qoErrorStart();
  SetLastError(cause);
  return 0;
}

// The new names reach the disk in one flush of the folder once every file
// of the table is written and flushed: without it a power cut after the
// making returned can take the table, or leave it without its dictionary
// or index files. A table whose names cannot be made durable is not made.
int namesDurable(const char* path, int fields) {
  if (qoio::syncFolderOf(path)) return 1;
  dropNewTable(path, fields);
  qoErrorSetSystem(kMsgCannotCreateFile);
  qoErrorSetFile(path);
  return 0;
}

}  // namespace

int cTableName::createTable(cFldList& list, int* badIndex) { return createTableEx(list, 0, 0, nullptr, badIndex); }

int cTableName::createTableEx(cFldList& list, uint16_t options, uint16_t style, const cConnect* link,
                              int* badIndex) {
  if (list.count() == 0) return refuseNewTable(kMsgNoFieldsGiven);
  if (list.count() > TABLE_MAX_FIELDS) return refuseNewTable(kMsgTooManyFields);
  if (!list.checkValid(badIndex, !(options & CREATE_NO_DUP_CHECK))) return 0;
  long recordSize = tableLayoutFields(list);
  if (recordSize > TABLE_MAX_RECORD_SIZE) return refuseNewTable(kMsgRecordTooLarge);
  if (!writeTableFile(*this, list, static_cast<uint16_t>(recordSize), style, link)) return 0;
  int fields = list.count();
  // Key and indexed fields start with empty index files.
  if (!(options & CREATE_NO_INDEX) &&
      !fiRebuildIndexesOfFile(*this, FI_REBUILD_PRIMARY | FI_REBUILD_LINKS | FI_REBUILD_FIELDS))
    return dropNewTable(*this, fields);
  if (!(options & CREATE_NO_FLD_TEXT)) {
    // The dictionary the texts make is named with the table's other files.
    cDicNamedByMaking named(*this);
    if (!writeFldTextAll(list)) return dropNewTable(*this, fields);
  }
  return (options & CREATE_NO_FOLDER_SYNC) || namesDurable(*this, fields);
}

int cTableName::newNamesDurable() const {
  int fields = fldCount();
  if (fields < 0) return 0;
  return namesDurable(*this, fields);
}
