// A table file and its blob store written anew together (the store
// compacted, or an old store converted): the records' offsets change with
// the store, so the two are put in place as a pair that a process stopped
// at any moment leaves matching.
//
// Both new files are written complete and flushed beside the table, under
// the store's name and the table file's name each followed by "~" (the
// store's first). Renaming the new store into place is the moment the
// exchange is made: before it the old pair stands, after it the new table
// is renamed in. A table opened later finishes an exchange it finds made
// (a new table without a new store beside it) and drops the new files of
// one that was not (a new store still beside), the table's first, so that
// a new table is never left alone before its store was renamed in.
#pragma once

#include <cstdint>
#include <functional>

#include "core/cstring.h"
#include "platform/files/file_api.h"
#include "storage/rewrites/table_rewrite.h"

class cFld;
class cTable;

class cBlobStoreExchange {
 public:
  // The table is open, locked as a whole and used by this process alone.
  explicit cBlobStoreExchange(cTable& table);
  // Drops the new files unless the pair became ready.
  ~cBlobStoreExchange();
  cBlobStoreExchange(const cBlobStoreExchange&) = delete;
  cBlobStoreExchange& operator=(const cBlobStoreExchange&) = delete;

  // The new store, created empty (leftovers of the new files' names are
  // deleted first); null with the message.
  HFILE beginStore();
  // Writes every record of the table, as stored, into the new table file,
  // each text and image value other than 0 replaced by what newValue makes
  // of it (false stops the exchange). With a progress title, the progress
  // window follows the records. False with the message.
  bool rewriteRecords(const std::function<bool(const cFld& field, int32_t& value)>& newValue,
                      const char* progressTitle);
  // Flushes both new files and puts them in place, the store first; the
  // table works on its new file from then on. False with the message; when
  // the store took its place and the table did not, the next opening of
  // the table puts the table in place (made() tells).
  bool putInPlace();
  bool made() const { return storeIn; }

 private:
  cTable& table;
  cTableRewrite rewrite;
  cString storeName, newStoreName, newTableName;
  HFILE store = nullptr;
  bool storeIn = false;
};

// At the opening of a table, while nobody has it open: finishes an
// exchange that a stopped process made, or drops the new files of one it
// did not.
void blobStoreExchangeSettle(const char* tablePath);
