#include "storage/indexes/server_key_find.h"

#include <cstring>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "storage/tables/field_values.h"
#include "storage/tables/stored_records.h"
#include "storage/tables/table.h"

namespace {

// Orders two records by the key fields, the first field deciding first.
int keyOrder(cTable* table, const char* a, const char* b) {
  for (int i = 0; i < table->fldCount(); ++i) {
    if (!table->fldIsPrimary(i)) continue;
    int result = 0;
    dbCompareFld(table, i, a, b, 1, &result);
    if (result != 0) return result;
  }
  return 0;
}

// A row another user removed reads back empty: it has no key to go by.
bool keyless(const cTable& table, const char* record) {
  for (int i = 0; i < table.fldCount(); ++i)
    if (table.fldIsPrimary(i) && table.values().fldIsNull(record, i)) return true;
  return false;
}

}  // namespace

ServerKeyFound serverKeyFind(cTable* table, const char* record, long* outPhysical, char* found) {
  if (outPhysical) *outPhysical = -1;
  if (table->fldPrimeCount() == 0) {
    qoErrorSetMsg(kMsgPrimaryKeyNotSet);
    return kServerKeyError;
  }
  std::vector<char> probe(static_cast<size_t>(table->recSize()));
  long low = 0, high = table->entriesFile();
  while (low < high) {
    long middle = low + (high - low) / 2;
    // The nearest record at or after the middle that has a key stands for it.
    long at = middle;
    for (; at < high; ++at) {
      if (!recReadPhysical(table, probe.data(), at, 1)) return kServerKeyError;
      if (!keyless(*table, probe.data())) break;
    }
    if (at == high) {
      high = middle;
      continue;
    }
    int order = keyOrder(table, record, probe.data());
    if (order < 0) {
      high = middle;
    } else if (order > 0) {
      low = at + 1;
    } else {
      // A row this table deleted keeps its place and its values, marked
      // deleted: as in a local table, it is not found.
      if (recflagHas(probe.data(), RECFLAG_DELETED)) break;
      if (found) {
        std::memcpy(found, probe.data(), probe.size());
        recflagRemove(found, kBufferOnlyFlagBits);
      }
      if (outPhysical) *outPhysical = at;
      return kServerKeyFound;
    }
  }
  qoErrorSetMsg(kMsgNoSuchData);
  return kServerKeyMissing;
}
