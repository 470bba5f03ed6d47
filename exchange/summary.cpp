// The summary is worked out in one pass over the source's records in
// blocks: each record's group is found through a hash of its group values
// as the comparison sees them (text without regard to the case of ASCII
// letters), and the groups are put in ascending order of their values at
// the end, each shown with the values of its first record. That is the
// order and the values a stable sort by the group fields followed by one
// scan for runs of equal values gives, without sorting the records.
#include "exchange/summary.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/page_vector.h"
#include "core/value_type.h"
#include "exchange/compare_keys.h"
#include "exchange/result_blocks.h"
#include "exchange/user_cancel.h"
#include "services/progress.h"
#include "storage/files/positioned_io.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/rewrites/copy_records.h"
#include "storage/rewrites/table_swap.h"
#include "storage/tables/query_document.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

constexpr long kSummaryBlockRecords = 4096;

bool isSummableType(uint16_t type) { return type == TYPE_INT || type == TYPE_DOUBLE || type == TYPE_BIGINT; }

// One result field of kinds 1 to 5 and where its values come from.
struct ValueField {
  int kind;
  int source;
  uint16_t sourceType;
  int resultField;
};

// What one group (or the whole table) gathered for one value field.
struct Accumulator {
  double real = 0;
  int64_t whole = 0;
  int64_t count = 0;
  bool empty = true;  // maximum and minimum: no value yet
};


// The request read from the step: group fields and value fields.
struct SummaryRequest {
  std::vector<int> groups;
  bool withCount = false;
  std::vector<ValueField> values;
};

int buildRequest(const cQry& step, cTable* source, SummaryRequest& request) {
  int fields = source->fldCount();
  for (const std::string& name : queryCutList(step.param(0), ',')) {
    int n = source->fldNo(name.c_str());
    qoErrorClear();
    if (n < 0 || std::find(request.groups.begin(), request.groups.end(), n) != request.groups.end()) continue;
    if (static_cast<int>(request.groups.size()) < fields) request.groups.push_back(n);
  }
  request.withCount = step.flags != 0;
  for (int kind = SUMMARY_TOTAL; kind <= SUMMARY_SHARE; ++kind) {
    std::vector<bool> named(static_cast<size_t>(fields), false);
    for (const std::string& name : queryCutList(step.param(kind), ',')) {
      int n = source->fldNo(name.c_str());
      qoErrorClear();
      if (n >= 0) named[static_cast<size_t>(n)] = true;
    }
    for (int i = 0; i < fields; ++i) {
      if (!named[static_cast<size_t>(i)]) continue;
      if (!isSummableType(source->fldType(i))) return qoErrorSetMsg(kMsgNotNumericField);
      request.values.push_back({kind, i, source->fldType(i), 0});
    }
  }
  return 1;
}

void makeFieldList(const SummaryRequest& request, cTable* source, cFldList& list, SummaryRequest& placed) {
  placed = request;
  for (int g : request.groups) qvGetSummaryFld(list.append(), source->getFld(g), SUMMARY_GROUP);
  if (request.withCount) {
    cFld* count = list.append();
    qvGetSummaryFld(count, nullptr, SUMMARY_COUNT);
    count->sourceField = static_cast<int16_t>(request.groups.size());
  }
  for (ValueField& v : placed.values) {
    v.resultField = list.count();
    qvGetSummaryFld(list.append(), source->getFld(v.source), v.kind);
  }
}

// The value of a numeric field of a record: false when empty.
bool readNumber(const char* record, const cFld* f, double& real, int64_t& whole) {
  const char* at = record + f->offset;
  if (f->type == TYPE_DOUBLE) {
    std::memcpy(&real, at, 8);
    return real != QO_EMPTY_DOUBLE;
  }
  if (f->type == TYPE_BIGINT) {
    std::memcpy(&whole, at, 8);
    return whole != QO_EMPTY_BIGINT;
  }
  int32_t n;
  std::memcpy(&n, at, 4);
  whole = n;
  return n != QO_EMPTY_INT;
}

// The groups found so far, numbered in the order found: the group field
// bytes of each one's first record, its compare key, record count and
// accumulators. Each of these is one block for all groups, and the groups
// are found through an open-addressed table of their numbers by the hash
// of their compare keys: a hundred thousand groups held in small blocks of
// their own would touch a fresh page of memory every few groups.
class cSummaryGroups {
 public:
  cSummaryGroups(cTable* source, const SummaryRequest& request) : request(request) {
    for (int i : request.groups) {
      const cFld* f = source->getFld(i);
      fields.push_back(f);
      keyLength += f->size;
    }
    compareKeyStarts.push_back(0);
  }

  size_t count() const { return records.size(); }
  const char* keyBytes(size_t g) const { return keys.data() + g * keyLength; }
  int64_t recordCount(size_t g) const { return records[g]; }
  Accumulator* values(size_t g) { return accumulators.data() + g * request.values.size(); }
  const Accumulator* values(size_t g) const { return accumulators.data() + g * request.values.size(); }
  const std::vector<const cFld*>& groupFields() const { return fields; }

  // The number of the record's group, made when the record is the first of
  // its values; the record is counted in it.
  size_t countIn(const char* record) {
    size_t g = request.groups.empty() ? (count() == 0 ? add(record, 0) : 0) : find(record);
    ++records[g];
    return g;
  }

 private:
  size_t find(const char* record) {
    key.clear();
    for (const cFld* f : fields) appendCompareKey(key, record + f->offset, f);
    uint64_t hash = std::hash<std::string>{}(key);
    if ((count() + 1) * 2 > slots.size()) rehash();
    size_t mask = slots.size() - 1;
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
      int32_t g = slots[at];
      if (g < 0) {
        slots[at] = static_cast<int32_t>(count());
        return add(record, hash);
      }
      size_t n = static_cast<size_t>(g);
      if (hashes[n] == hash && key.size() == compareKeyStarts[n + 1] - compareKeyStarts[n] &&
          (key.empty() || std::memcmp(key.data(), compareKeys.data() + compareKeyStarts[n], key.size()) == 0))
        return n;
    }
  }
  size_t add(const char* record, uint64_t hash) {
    for (const cFld* f : fields) keys.insert(keys.end(), record + f->offset, record + f->offset + f->size);
    compareKeys.insert(compareKeys.end(), key.begin(), key.end());
    compareKeyStarts.push_back(compareKeys.size());
    hashes.push_back(hash);
    records.push_back(0);
    accumulators.resize(accumulators.size() + request.values.size());
    return count() - 1;
  }
  void rehash() {
    size_t size = std::max<size_t>(slots.size() * 2, 1024);
    slots.assign(size, -1);
    for (size_t g = 0; g < count(); ++g) {
      size_t at = hashes[g] & (size - 1);
      while (slots[at] >= 0) at = (at + 1) & (size - 1);
      slots[at] = static_cast<int32_t>(g);
    }
  }

  const SummaryRequest& request;
  std::vector<const cFld*> fields;
  size_t keyLength = 0;
  std::string key;
  cPagesVector<char> keys;
  cPagesVector<char> compareKeys;
  cPagesVector<size_t> compareKeyStarts;
  cPagesVector<uint64_t> hashes;
  cPagesVector<int64_t> records;
  cPagesVector<Accumulator> accumulators;
  cPagesVector<int32_t> slots;
};

class cSummaryPass {
 public:
  cSummaryPass(cTable* source, const SummaryRequest& request)
      : groups(source, request), source(source), request(request) {}

  int run(const char* title) {
    long n = source->entries();
    int size = source->recSize();
    std::vector<char> block(static_cast<size_t>(kSummaryBlockRecords) * size);
    HWND progress = initProgress(title);
    cUserCancelTest cancel;
    int ok = 1;
    grand.assign(request.values.size(), Accumulator{});
    for (long first = 0; ok && first < n; first += kSummaryBlockRecords) {
      long count = std::min(kSummaryBlockRecords, n - first);
      if (source->records().recRead(block.data(), first, count) != count) {
        ok = 0;
        break;
      }
      for (long r = 0; r < count; ++r) {
        const char* record = block.data() + static_cast<size_t>(r) * size;
        // A deleted record counts in no group and adds to no total.
        if (recflagHas(record, RECFLAG_DELETED)) continue;
        accumulate(groups.values(groups.countIn(record)), record);
        if (cancel.asked()) {
          ok = 0;
          break;
        }
      }
      paintProgress(progress, n, first + count);
    }
    termProgress(progress);
    return ok;
  }

  // Group numbers in ascending order of their values.
  std::vector<size_t> ordered() const {
    std::vector<size_t> out(groups.count());
    for (size_t g = 0; g < out.size(); ++g) out[g] = g;
    if (request.groups.empty()) return out;
    const std::vector<const cFld*>& fields = groups.groupFields();
    std::stable_sort(out.begin(), out.end(), [this, &fields](size_t a, size_t b) {
      return compareValueRuns(groups.keyBytes(a), groups.keyBytes(b), fields) < 0;
    });
    return out;
  }

  cSummaryGroups groups;
  std::vector<Accumulator> grand;

 private:
  void accumulate(Accumulator* values, const char* record) {
    for (size_t v = 0; v < request.values.size(); ++v) {
      const ValueField& field = request.values[v];
      double real = 0;
      int64_t whole = 0;
      if (!readNumber(record, source->getFld(field.source), real, whole)) continue;
      bool isReal = field.sourceType == TYPE_DOUBLE;
      Accumulator& a = values[v];
      switch (field.kind) {
        case SUMMARY_MAXIMUM:
        case SUMMARY_MINIMUM: {
          bool wantsMax = field.kind == SUMMARY_MAXIMUM;
          if (isReal) {
            if (a.empty || (wantsMax ? real > a.real : real < a.real)) a.real = real;
          } else if (a.empty || (wantsMax ? whole > a.whole : whole < a.whole)) {
            a.whole = whole;
          }
          a.empty = false;
          break;
        }
        default:
          if (isReal) {
            a.real += real;
            grand[v].real += real;
          } else {
            a.whole += whole;
            grand[v].whole += whole;
          }
          ++a.count;
          ++grand[v].count;
      }
    }
  }

  cTable* source;
  const SummaryRequest& request;
};

void putReal(char* record, const cFld* f, double value) { std::memcpy(record + f->offset, &value, 8); }
void putWhole(char* record, const cFld* f, int64_t value) { std::memcpy(record + f->offset, &value, 8); }

// One result record of a group; withGroups: shares of the grand total,
// else the share of the whole table, 100.
void fillRecord(char* record, cTable* source, const cTable& result, const SummaryRequest& request,
                const cSummaryGroups& groups, size_t g, const std::vector<Accumulator>& grand) {
  int field = 0;
  size_t at = 0;
  for (int sourceField : request.groups) {
    const cFld* to = result.getFld(field++);
    size_t from = source->getFld(sourceField)->size;
    // A damaged dictionary can give every group field no width: nothing to copy.
    if (size_t n = std::min<size_t>(from, to->size)) std::memcpy(record + to->offset, groups.keyBytes(g) + at, n);
    at += from;
  }
  if (request.withCount) putWhole(record, result.getFld(field), groups.recordCount(g));
  for (size_t v = 0; v < request.values.size(); ++v) {
    const ValueField& vf = request.values[v];
    const cFld* to = result.getFld(vf.resultField);
    const Accumulator& a = groups.values(g)[v];
    bool isReal = vf.sourceType == TYPE_DOUBLE;
    switch (vf.kind) {
      case SUMMARY_TOTAL:
        if (isReal) putReal(record, to, a.real);
        else putWhole(record, to, a.whole);
        break;
      case SUMMARY_AVERAGE:
        putReal(record, to,
                a.count > 0 ? (isReal ? a.real : static_cast<double>(a.whole)) / static_cast<double>(a.count)
                            : QO_EMPTY_DOUBLE);
        break;
      case SUMMARY_MAXIMUM:
      case SUMMARY_MINIMUM:
        if (isReal) putReal(record, to, a.empty ? QO_EMPTY_DOUBLE : a.real);
        else putWhole(record, to, a.empty ? QO_EMPTY_BIGINT : a.whole);
        break;
      default: {
        if (request.groups.empty()) {
          putReal(record, to, 100.0);
          break;
        }
        double total = isReal ? grand[v].real : static_cast<double>(grand[v].whole);
        double share = QO_EMPTY_DOUBLE;
        if (total != 0)
          share = (isReal ? a.real * 100 : static_cast<double>(a.whole * 100)) / total;
        putReal(record, to, share);
      }
    }
  }
}

int writeSummary(const char* path, cTable* source, const SummaryRequest& request, const cSummaryPass& pass) {
  cTable result;
  if (!result.open(path, 0x00FF)) return 0;
  cResultBlocks blocks(result, kSummaryBlockRecords);
  int ok = 1;
  for (size_t g : pass.ordered()) {
    char* record = blocks.next();
    if (!(ok = record != nullptr)) break;
    fillRecord(record, source, result, request, pass.groups, g, pass.grand);
  }
  if (ok) ok = blocks.finish();
  result.close();
  return ok;
}

}  // namespace

extern "C" void qvGetSummaryFld(cFld* result, const cFld* source, int kind) {
  if (kind == SUMMARY_COUNT || !source) {
    result->clear();
    result->setName(kMsgSummaryCountField);
    result->type = TYPE_BIGINT;
    result->size = cType(TYPE_BIGINT).size();
    result->width = cType(TYPE_BIGINT).dispSize();
    result->decimals = 0;
    result->format = 1;
    result->sourceField = -1;
    return;
  }
  result->set(*source, 0);
  result->flags &= static_cast<uint16_t>(~(FLD_PRIMARY | FLD_LINK | FLD_INDEX));
  result->decimals = 0;
  static constexpr const char* kSuffixes[] = {"", "_SUM", "_AVER", "_MAX", "_MIN", "_PER"};
  result->setName(cString(source->name) + kSuffixes[kind]);
  switch (kind) {
    case SUMMARY_GROUP:
      if (source->type == TYPE_STR) {
        result->size = std::max<uint16_t>(source->size, 4);
        result->width = result->size;
      } else {
        result->width = cType(source->type).dispSize();
      }
      break;
    case SUMMARY_TOTAL:
    case SUMMARY_MAXIMUM:
    case SUMMARY_MINIMUM: {
      uint16_t type = source->type == TYPE_DOUBLE ? TYPE_DOUBLE : TYPE_BIGINT;
      result->type = type;
      result->size = cType(type).size();
      result->width = cType(type).dispSize();
      result->decimals = type == TYPE_DOUBLE ? source->decimals : 0;
      result->format = 1;
      break;
    }
    case SUMMARY_AVERAGE:
      result->type = TYPE_DOUBLE;
      result->size = 8;
      result->width = 15;
      result->decimals = source->decimals;
      result->format = 1;
      break;
    default:
      result->type = TYPE_DOUBLE;
      result->size = 8;
      result->width = 15;
      result->decimals = 2;
      result->format = 0;
  }
}

int makeSummaryTable(const char* targetPath, const cQry& step, cTable* source) {
  if (!checkTableHandle(source)) return 0;
  if (qoio::fileExistsQuiet(targetPath)) return qoErrorSetMsg(kMsgTableNameTaken);
  SummaryRequest request;
  if (!buildRequest(step, source, request)) return 0;
  if (!qoDiskSpaceAvailable(targetPath, static_cast<ULONGLONG>(std::max<int64_t>(cFileName(source->path()).size(), 0))))
    return qoErrorSetTask(kMsgTaskSummary);
  cFldList list;
  SummaryRequest placed;
  makeFieldList(request, source, list, placed);
  if (list.count() > kSummaryMaxFields) return qoErrorSetMsg(kMsgTooManyItems);
  cSummaryPass pass(source, placed);
  if (!pass.run(placed.groups.empty() ? kMsgProgressSummary : kMsgTaskSummary)) return 0;
  cString made = tableMadeName(targetPath);
  int bad = -1;
  if (!cTableName(made).createTableEx(list, CREATE_NO_INDEX | CREATE_NO_FLD_TEXT | CREATE_NO_FOLDER_SYNC, 0, nullptr,
                                      &bad))
    return 0;
  if (writeSummary(made, source, placed, pass) && tableSwapIn(targetPath, made)) return 1;
  deleteMadeTable(made);
  return 0;
}
