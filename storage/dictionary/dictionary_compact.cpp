// Exercised by tests/storage/dictionary/dictionary_test.cpp.
#include "core/data_block.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "storage/dictionary/dictionary.h"
#include "storage/files/block_store.h"
#include "storage/files/block_store_io.h"

namespace {

// Copies every live item of one store into another under its name and kind.
bool copyLiveItems(HFILE from, HFILE to) {
  int32_t size = 0;
  void* directory = BdReadDirectory(from, &size);
  if (!directory) return false;
  const unsigned char* data = static_cast<const unsigned char*>(directory);
  int count = qole::getI32(data);
  bool ok = true;
  for (int i = 0; ok && i < count; ++i) {
    DICINFO entry;
    bdDirectoryEntry(data, i, entry);
    qoErrorStop();
    cData item;
    bool live = BdReadData(from, entry.offset, item) != 0;
    qoErrorStart();
    if (live) ok = BdnAppendData(to, entry.name, entry.kind, item.dataptr(), item.size() - 1) != 0;
  }
  qo_free(directory);
  return ok;
}

}  // namespace

// Compaction writes the live items into a new store beside the old one and
// puts it in the old one's place only when everything was written. The old
// store is held without sharing until the new one has its name, so that no
// writer adds an item the copy would miss.
int dicxOptimize(const char* tablePath) {
  cString file = dicFileName(tablePath);
  if (!qoio::fileExistsQuiet(file)) return 1;
  HFILE old = BdOpen(file, 1, 0);
  if (!old) return 0;
  char folder[QO_MAX_PATH];
  char temp[QO_MAX_PATH];
  folder[0] = temp[0] = 0;
  qoSplitPath(folder, tablePath, 2);
  _GetTempFileName(temp, folder, ".DIC");
  _DeleteFile(temp);
  HFILE fresh = BdOpen(temp, 1, 1);
  // Nobody reads the new store before it is whole and on the disk.
  bool ok = fresh && copyLiveItems(old, fresh) && BdFlush(fresh);
  if (fresh && !BdClose(fresh)) ok = false;
  // The new store takes the old one's name while the old one is still held,
  // so that no writer can slip an item in between.
  if (ok) ok = qoio::replaceFile(file, temp);
  BdClose(old);
  if (!ok) _DeleteFile(temp);
  return ok;
}
