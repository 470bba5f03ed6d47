// The cross-tabulation reads the source twice in blocks, in its logical
// order. The first pass checks that every column value can name a field and
// gathers the distinct values (equal as the comparison of stored values
// sees them, text without regard to case), each shown as its first record
// has it; they are put in ascending order at the end. The second pass finds
// each record's group through a hash of its group values and adds the
// record to the cell of its group and column; groups are written in
// ascending order of their values, each with the values of its first
// record. That is the order and the values that sorting copies of the
// records and scanning them for runs gives, without the copies.
#include "exchange/crosstab.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "exchange/compare_keys.h"
#include "exchange/result_blocks.h"
#include "exchange/summary.h"
#include "services/progress.h"
#include "services/wait_cursor.h"
#include "storage/files/positioned_io.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/rewrites/copy_records.h"
#include "storage/rewrites/table_swap.h"
#include "storage/tables/any_file.h"
#include "storage/tables/field_values.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_helpers.h"
#include "storage/tables/table_name.h"

namespace {

constexpr long kCrosstabBlockRecords = 4096;
constexpr size_t kCrosstabGoodNamesKept = 4096;

bool isCrosstabNumeric(uint16_t type) { return type == TYPE_INT || type == TYPE_DOUBLE || type == TYPE_BIGINT; }

// The field name a column value gives: its bytes as text, preceded by "_"
// when the text is empty or begins with a digit or "_".
std::string crosstabFieldName(const char* value, const cFld* f) {
  std::string text(value, strnlen(value, f->size));
  if (text.empty() || (text[0] >= '0' && text[0] <= '9') || text[0] == '_') text.insert(0, 1, '_');
  return text;
}

// A distinct column value: the bytes of its first record.
struct CrosstabColumn {
  std::string bytes;
};

// A group: the group values of its first record.
struct CrosstabGroup {
  std::string keyBytes;
};

// What the records of one group and one column value gathered: the
// total or extreme, and the number of values.
struct CrosstabCell {
  double sum = 0;
  int64_t count = 0;
};

class cCrosstab {
 public:
  cCrosstab(cTable* source, const CROSSTABINFO& info) : source(source), info(info) {
    for (int i = 0; i < info.groupCount; ++i) groupFields.push_back(source->getFld(info.groups[i]));
    column = source->getFld(info.column);
    value = info.kind == SUMMARY_COUNT ? nullptr : source->getFld(info.value);
  }

  // The checks of every record's column value and the distinct values in
  // ascending order. badRecord: the logical number of a record whose value
  // cannot name a field.
  int gatherColumns(HWND progress, long& badRecord) {
    std::unordered_map<std::string, size_t> seen;
    // Names already found good, so that the check runs once per value.
    std::unordered_set<std::string> goodNames;
    std::string key;
    int ok = forEachRecord(progress, 0, 2, [&](const char* record, long logical) {
      const char* at = record + column->offset;
      std::string name = crosstabFieldName(at, column);
      if (!goodNames.count(name)) {
        if (!qoIsValidIdentifier(name.c_str(), 1)) {
          badRecord = logical;
          return qoErrorSetMsg(kMsgValueUnfitForFieldName);
        }
        if (goodNames.size() < kCrosstabGoodNamesKept) goodNames.insert(name);
      }
      // One more field than the limit is let in: the value in hand at the
      // end. Past that the values are only checked.
      if (columns.size() > static_cast<size_t>(kCrosstabMaxColumns) + 1) return 1;
      key.clear();
      appendCompareKey(key, at, column);
      if (seen.emplace(key, columns.size()).second) columns.push_back({std::string(at, column->size)});
      return 1;
    });
    if (!ok) return 0;
    if (columns.size() > static_cast<size_t>(kCrosstabMaxColumns) + 1) return qoErrorSetMsg(kMsgTooManyItems);
    const cFld* f = column;
    std::stable_sort(columns.begin(), columns.end(), [f](const CrosstabColumn& a, const CrosstabColumn& b) {
      return dbCompareFldEx(a.bytes.data(), b.bytes.data(), f->type, f->size, 0) < 0;
    });
    return 1;
  }

  void makeFieldList(cFldList& list) const {
    for (const cFld* g : groupFields) {
      cFld* f = list.append();
      f->set(*g, 0);
      f->flags &= static_cast<uint16_t>(~(FLD_PRIMARY | FLD_LINK | FLD_INDEX));
      if (f->type == TYPE_STR && f->width < 4) {
        f->width = 4;
        f->size = std::max<uint16_t>(f->size, 4);
      }
    }
    for (const CrosstabColumn& c : columns) {
      int position = list.count();
      cFld* f = list.append();
      f->clear();
      f->setName(crosstabFieldName(c.bytes.data(), column).c_str());
      if (info.kind == SUMMARY_COUNT) {
        f->type = TYPE_INT;
        f->size = cType(TYPE_INT).size();
        f->width = cType(TYPE_INT).dispSize();
        f->decimals = 0;
      } else {
        f->type = TYPE_DOUBLE;
        f->size = 8;
        f->width = 15;
        f->decimals = value->decimals;
      }
      f->format = 1;
      f->sourceField = static_cast<int16_t>(position);
    }
  }

  // Adds every record to the cell of its group and of the first value
  // field whose name, without one leading "_", equals its column value.
  int gatherCells(HWND progress) {
    std::unordered_map<std::string, int> fieldOfValue;
    std::string key;
    std::vector<char> padded(column->size);
    for (size_t i = 0; i < columns.size(); ++i) {
      std::string name = crosstabFieldName(columns[i].bytes.data(), column);
      if (name[0] == '_') name.erase(0, 1);
      std::fill(padded.begin(), padded.end(), 0);
      std::memcpy(padded.data(), name.data(), std::min(name.size(), padded.size()));
      key.clear();
      appendCompareKey(key, padded.data(), column);
      fieldOfValue.emplace(key, static_cast<int>(i));
    }
    std::unordered_map<std::string, size_t> groupOfKey;
    return forEachRecord(progress, 1, 2, [&](const char* record, long) {
      key.clear();
      for (const cFld* f : groupFields) appendCompareKey(key, record + f->offset, f);
      auto [found, isNew] = groupOfKey.emplace(key, groups.size());
      if (isNew) {
        CrosstabGroup& g = groups.emplace_back();
        for (const cFld* f : groupFields) g.keyBytes.append(record + f->offset, f->size);
      }
      key.clear();
      appendCompareKey(key, record + column->offset, column);
      auto field = fieldOfValue.find(key);
      double v;
      if (field == fieldOfValue.end() || !valueOf(record, v)) return 1;
      uint64_t at = (static_cast<uint64_t>(found->second) << 32) | static_cast<uint32_t>(field->second);
      add(cells[at], v);
      return 1;
    });
  }

  int write(const char* path) const {
    cTable result;
    if (!result.open(path, 0x00FF)) return 0;
    std::vector<size_t> order(groups.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
      return compareValueRuns(groups[a].keyBytes.data(), groups[b].keyBytes.data(), groupFields) < 0;
    });
    std::vector<std::vector<std::pair<int, CrosstabCell>>> cellsOfGroup(groups.size());
    for (const auto& [at, cell] : cells) cellsOfGroup[at >> 32].emplace_back(static_cast<int>(at & 0xFFFFFFFFu), cell);
    cResultBlocks blocks(result, kCrosstabBlockRecords);
    int ok = 1;
    for (size_t g : order) {
      char* record = blocks.next();
      if (!(ok = record != nullptr)) break;
      fillRecord(record, result, groups[g], cellsOfGroup[g]);
    }
    if (ok) ok = blocks.finish();
    result.close();
    return ok;
  }

 private:
  // Calls each(record, logical) for the records of the source's logical
  // order that are not deleted; a 0 from it stops. The progress bar shows pass of passes.
  template <class Each>
  int forEachRecord(HWND progress, int pass, int passes, Each each) {
    long n = source->entries();
    int size = source->recSize();
    std::vector<char> block(static_cast<size_t>(kCrosstabBlockRecords) * size);
    for (long first = 0; first < n; first += kCrosstabBlockRecords) {
      long count = std::min(kCrosstabBlockRecords, n - first);
      if (source->records().recRead(block.data(), first, count) != count) return 0;
      for (long r = 0; r < count; ++r) {
        const char* record = block.data() + static_cast<size_t>(r) * size;
        // A deleted record names no column and adds to no cell.
        if (!recflagHas(record, RECFLAG_DELETED) && !each(record, first + r)) return 0;
      }
      paintProgress(progress, n * passes, n * pass + first + count);
    }
    return 1;
  }

  // The record's value: 1 for the count, else the value field as a real;
  // false for an empty value, which gathers nothing.
  bool valueOf(const char* record, double& v) const {
    v = 1;
    if (!value) return true;
    const char* at = record + value->offset;
    if (value->type == TYPE_DOUBLE) {
      std::memcpy(&v, at, 8);
      return v != QO_EMPTY_DOUBLE;
    }
    if (value->type == TYPE_BIGINT) {
      int64_t n;
      std::memcpy(&n, at, 8);
      v = static_cast<double>(n);
      return n != QO_EMPTY_BIGINT;
    }
    int32_t n;
    std::memcpy(&n, at, 4);
    v = n;
    return n != QO_EMPTY_INT;
  }

  // Extremes are those of the values seen (a cell without values holds 0).
  void add(CrosstabCell& c, double v) const {
    switch (info.kind) {
      case SUMMARY_MAXIMUM:
        if (!c.count || v > c.sum) c.sum = v;
        break;
      case SUMMARY_MINIMUM:
        if (!c.count || v < c.sum) c.sum = v;
        break;
      default:
        c.sum += v;
    }
    ++c.count;
  }

  void fillRecord(char* record, const cTable& result, const CrosstabGroup& g,
                  const std::vector<std::pair<int, CrosstabCell>>& groupCells) const {
    size_t at = 0;
    for (size_t i = 0; i < groupFields.size(); ++i) {
      const cFld* to = result.getFld(static_cast<int>(i));
      size_t from = groupFields[i]->size;
      std::memcpy(record + to->offset, g.keyBytes.data() + at, std::min<size_t>(from, to->size));
      at += from;
    }
    int firstValue = static_cast<int>(groupFields.size());
    // A value field without records holds 0, all its bytes zero.
    for (const auto& [field, cell] : groupCells) {
      const cFld* to = result.getFld(firstValue + field);
      if (info.kind == SUMMARY_COUNT) {
        int32_t n = static_cast<int32_t>(cell.sum);
        std::memcpy(record + to->offset, &n, 4);
        continue;
      }
      double d = cell.sum;
      if (info.kind == SUMMARY_AVERAGE && cell.count > 0) d /= static_cast<double>(cell.count);
      std::memcpy(record + to->offset, &d, 8);
    }
  }

  cTable* source;
  const CROSSTABINFO& info;
  std::vector<const cFld*> groupFields;
  const cFld* column = nullptr;
  const cFld* value = nullptr;
  std::vector<CrosstabColumn> columns;
  std::vector<CrosstabGroup> groups;
  std::unordered_map<uint64_t, CrosstabCell> cells;
};

bool isCrosstabKind(int kind) { return (kind >= SUMMARY_TOTAL && kind <= SUMMARY_MINIMUM) || kind == SUMMARY_COUNT; }

// The checks before any work, in the order the user learns of them.
int checkCrosstabRequest(const char* target, cTable* source, const CROSSTABINFO& info) {
  if (qoio::fileExistsQuiet(target)) return qoErrorSetMsg(kMsgTableNameTaken);
  if (source->entries() < 2) {
    qoErrorSetMsg(kMsgOnlyOneRecord);
    qoErrorSetFile(source->path());
    return 0;
  }
  if (info.groupCount < 1 || info.groupCount > kCrosstabMaxGroups || !info.groups || !isCrosstabKind(info.kind))
    return qoErrorSetMsg(kMsgCannotCompute);
  int fields = source->fldCount();
  auto isField = [fields](int n) { return n >= 0 && n < fields; };
  for (int i = 0; i < info.groupCount; ++i)
    if (!isField(info.groups[i])) return qoErrorSetMsg(kMsgBadFieldNumber);
  if (!isField(info.column)) return qoErrorSetMsg(kMsgBadFieldNumber);
  if (source->getFld(info.column)->size > kCrosstabMaxColumnSize) return qoErrorSetMsg(kMsgValueTooLongForFieldName);
  if (info.kind != SUMMARY_COUNT) {
    if (info.value < -1 || info.value >= fields) return qoErrorSetMsg(kMsgBadFieldNumber);
    if (info.value < 0 || !isCrosstabNumeric(source->fldType(info.value))) return qoErrorSetMsg(kMsgNotNumericField);
  }
  return qoDiskSpaceAvailable(target, static_cast<ULONGLONG>(std::max<int64_t>(cFileName(source->path()).size(), 0)));
}

int computeCrosstab(const char* target, cTable* source, const CROSSTABINFO& info, long& badRecord) {
  if (!checkCrosstabRequest(target, source, info)) return 0;
  cCrosstab work(source, info);
  HWND progress = initProgress(kMsgProgressCrossTab);
  int ok = work.gatherColumns(progress, badRecord);
  cString made = tableMadeName(target);
  if (ok) {
    cFldList list;
    work.makeFieldList(list);
    int bad = -1;
    ok = cTableName(made).createTableEx(list, CREATE_NO_FOLDER_SYNC, 0, nullptr, &bad);
  }
  if (ok) ok = work.gatherCells(progress) && work.write(made) && tableSwapIn(target, made);
  termProgress(progress);
  if (!ok) deleteMadeTable(made);
  return ok;
}

}  // namespace

extern "C" int crosstabCalc(const char* targetPath, CROSSTABINFO* info) {
  cWaitCursor wait;
  long badRecord = -1;
  int ok = 0;
  if (!info || !targetPath) {
    qoErrorSetMsg(kMsgNoSummaryInfo);
  } else {
    cTable source;
    std::string path(info->path, strnlen(info->path, sizeof info->path));
    // A document at the target goes first; one that refuses to go stays
    // as it is, and so does everything when the source cannot be read.
    // A target naming the source is refused as a document already there.
    // Its deletion reaches the disk with the new table's names, in the
    // flushes of the folder that put the table in its place; a crosstab
    // that makes none flushes the deletion alone.
    if (source.open(path.c_str())) {
      bool replaces = qoio::fileExistsQuiet(targetPath);
      if (sameTableFile(path.c_str(), targetPath)) {
        qoErrorSetMsg(kMsgTableNameTaken);
      } else if (cAnyFile(targetPath).kill(DeletionFlush::ByCaller)) {
        ok = computeCrosstab(targetPath, &source, *info, badRecord);
        if (!ok && replaces) qoio::syncFolderOfQuietly(targetPath);
      } else if (!qoErrorPending()) {
        qoErrorSetMsg(kMsgTableNameTaken);
      }
    }
  }
  if (ok) return 1;
  if (badRecord >= 0) qoErrorSetRecNo(static_cast<int>(badRecord));
  qoErrorSetTask(kMsgTaskCrossTab);
  return 0;
}

extern "C" void crosstabFree(CROSSTABINFO* info) {
  if (!info) return;
  qo_free(info->groups);
  qo_free(info);
}
