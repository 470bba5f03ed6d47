// Exercised by tests/forms/report_pagination_test.cpp.
#include "forms/report_group_flags.h"

#include <algorithm>

#include "core/error_state.h"
#include "core/files.h"
#include "core/little_endian.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/temp_file.h"
#include "forms/report_progress.h"
#include "storage/indexes/index_key.h"
#include "storage/records/table_records.h"
#include "storage/sorting/sort_definition.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"

namespace {

// Values read back from the file at a time.
constexpr int64_t kValuesPerRead = 4096;

// The bits of group g and of every inner group up to the group count.
uint16_t bitsFrom(int group, int groups) {
  uint16_t bits = 0;
  for (int g = group; g < groups; ++g) bits |= reportGroupBit(g);
  return bits;
}

// The first group whose key field differs between the two records, or
// the group count when none does.
int firstChangedGroup(cTable& table, const cSorti& keys, int groups, const unsigned char* record,
                      const unsigned char* before) {
  for (int g = 0; g < groups; ++g) {
    const cFld* field = table.getFld(keys.fldno(g));
    if (!field) continue;
    if (fiCompareValue(field->type, record + field->offset, before + field->offset, field->width, false) != 0) return g;
  }
  return groups;
}

}  // namespace

cReportGroupFlags::~cReportGroupFlags() { remove(); }

void cReportGroupFlags::remove() {
  qoErrorStop();
  if (file_) qoCloseFile(file_);
  file_ = nullptr;
  if (path_.hasContent()) qoDeleteFile(path_);
  qoErrorStart();
  path_.setBlank();
  pending_.clear();
  unread_ = 0;
}

int cReportGroupFlags::write(cTable& table, const cSorti& keys, int groups) {
  remove();
  char name[QO_MAX_PATH] = {};
  file_ = qoCreateTempFile(name, nullptr, "T");
  if (!file_) return 0;
  path_ = name;
  const int size = std::max(1, table.recSize());
  // Two records at least: a chunk of one would pass for the first record
  // and end the file there.
  const long perChunk = std::max(2, REPORTGROUP_CHUNK_BYTES / size);
  auto* chunk = static_cast<unsigned char*>(qo_malloc(static_cast<unsigned>(perChunk * size)));
  if (!chunk) return qoErrorSetMsg(kMsgOutOfMemory);
  std::vector<unsigned char> values;
  values.reserve(static_cast<size_t>(perChunk) * 2);
  const long records = table.entries();
  const uint16_t all = bitsFrom(0, groups);
  cReportProgress progress(kMsgProgressGroupFlags);
  int done = 1;
  for (long remaining = records; remaining > 0 && done;) {
    progress.at(records, records - remaining);
    const long count = std::min(perChunk, remaining);
    const long from = remaining - count;
    done = table.records().recRead(reinterpret_cast<char*>(chunk), from, count) == count;
    if (!done) break;
    values.clear();
    auto put = [&](uint16_t value) {
      values.push_back(static_cast<unsigned char>(value & 0xFF));
      values.push_back(static_cast<unsigned char>(value >> 8));
    };
    if (count == 1) {
      put(all);
      remaining = 0;
    } else {
      for (long k = count - 1; k >= 1; --k) {
        int g = firstChangedGroup(table, keys, groups, chunk + k * size, chunk + (k - 1) * size);
        put(g < groups ? bitsFrom(g, groups) : 0);
      }
      // The chunk's first record is read again as the last of the next.
      remaining = remaining + 1 - count;
    }
    done = qoWrite(file_, values.data(), static_cast<DWORD>(values.size()));
  }
  qo_free(chunk);
  if (!done) return 0;
  unread_ = qoGetFileLength(file_) / 2;
  return 1;
}

uint16_t cReportGroupFlags::next() {
  if (pending_.empty() && unread_ > 0 && file_) {
    const int64_t count = std::min(unread_, kValuesPerRead);
    unread_ -= count;
    std::vector<unsigned char> bytes(static_cast<size_t>(count) * 2);
    qoSetFilePointer(file_, unread_ * 2, 0);
    if (qoRead(file_, bytes.data(), static_cast<DWORD>(bytes.size())) != bytes.size()) {
      unread_ = 0;
      return REPORTGROUP_AFTER_LAST;
    }
    // The file holds the last record first: the value read last is the
    // next one and is given first, so it is kept at the back.
    for (int64_t i = 0; i < count; ++i) pending_.push_back(qole::getU16(bytes.data() + 2 * i));
  }
  if (pending_.empty()) return REPORTGROUP_AFTER_LAST;
  uint16_t value = pending_.back();
  pending_.pop_back();
  return value;
}
