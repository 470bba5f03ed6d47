// Sums, variance, minimum and maximum of one field over a range of logical
// records, read in blocks.
// Exercised by tests/storage/tables/field_aggregates_test.cpp.
#include <cstring>
#include <type_traits>
#include <vector>

#include "core/date_time.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/read_as.h"
#include "core/value_type.h"
#include "services/wait_cursor.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/stored_value_order.h"
#include "storage/tables/table_helpers.h"

namespace {

// The 64-bit minimum and maximum read this many records at a time.
constexpr long kMinMaxBlockRecords = 1000;

// The range first..last (both negative: all records) clamped to the records
// there are; false when nothing is left.
bool clampRange(long entries, long& first, long& last) {
  if (first < 0 && last < 0) {
    first = 0;
    last = entries - 1;
  }
  if (last >= entries) last = entries - 1;
  if (first < 0) first = 0;
  return entries > 0 && first <= last;
}

long transferRecords(const cTable& table) {
  int count = 0;
  _GetBufferSize(&count, table.recSize());
  return count > 0 ? count : 1;
}

// Reads the records of first..last in blocks and hands each one's field
// bytes to visit; false when a read fails.
template <typename Visit>
bool scanField(cTable& table, const cFld& f, long first, long last, long blockRecords, Visit visit) {
  std::vector<char> block(static_cast<size_t>(blockRecords) * table.recSize());
  for (long at = first; at <= last; at += blockRecords) {
    long n = last - at + 1 < blockRecords ? last - at + 1 : blockRecords;
    if (table.records().recRead(block.data(), at, n) != n) return false;
    for (long k = 0; k < n; ++k) visit(table.recPtr(block.data(), k) + f.offset);
  }
  return true;
}

// A stored int, date, time or bigint as a 64-bit number.
int64_t wideValue(uint16_t type, const char* at) {
  return type == TYPE_BIGINT ? readAs<int64_t>(at) : readAs<int32_t>(at);
}

double realValue(uint16_t type, const char* at) {
  if (type == TYPE_DOUBLE) return readAs<double>(at);
  return static_cast<double>(wideValue(type, at));
}

// Sum and count of the non-empty values of an int, bigint or double field.
struct Totals {
  bool ok = false;
  int64_t sum = 0;
  double real = 0;
  long count = 0;
};

Totals totals(cTable& table, const cFld& f, long first, long last) {
  Totals t;
  if (!clampRange(table.entries(), first, last)) return t;
  cWaitCursor wait;
  t.ok = scanField(table, f, first, last, transferRecords(table), [&](const char* at) {
    if (qoIsEmptyValue(at, f.type, f.size)) return;
    if (f.type == TYPE_DOUBLE) t.real += readAs<double>(at);
    else t.sum += wideValue(f.type, at);
    ++t.count;
  });
  return t;
}

bool isWholeNumberType(uint16_t type) { return type == TYPE_INT || type == TYPE_BIGINT; }

enum ExtremeKind { WANT_MIN, WANT_MAX };

const char* extremeTask(ExtremeKind kind, bool real) {
  if (kind == WANT_MIN) return real ? "fldMinDoub()." : "fldMin().";
  return real ? "fldMaxDoub()." : "fldMax().";
}

// Reals take the one total order of every comparison (a NaN lowest).
template <typename T>
bool isBelow(T a, T b) {
  if constexpr (std::is_floating_point_v<T>)
    return fiCompareReals(a, b) < 0;
  else
    return a < b;
}

// The wanted extreme as a 64-bit number (dates as day numbers, times as
// second numbers) or as a real; false with the empty result's message.
template <typename T>
bool findExtreme(cTable& table, int i, long first, long last, ExtremeKind kind, bool real, T& out) {
  const cFld* f = valueField(table, i);
  if (!f) return false;
  bool wholeRange = first < 0 && last < 0;
  if (!wholeRange && last < first) {
    qoErrorSetMsg(kMsgEndRecordNumberIsGreaterThanStartRecordNumber);
    return false;
  }
  bool typeOk = real ? f->type == TYPE_DOUBLE
                     : (f->type == TYPE_INT || f->type == TYPE_DATE || f->type == TYPE_TIME || f->type == TYPE_BIGINT);
  if (!typeOk) {
    cString text = cType(f->type).name();
    text += kind == WANT_MIN ? kMsgNoMinimumOfTypeTail : kMsgNoMaximumOfTypeTail;
    qoErrorSetMsg(text);
    return false;
  }
  if (!clampRange(table.entries(), first, last)) return false;
  cWaitCursor wait;
  bool found = false;
  T best{};
  long block = real ? transferRecords(table) : kMinMaxBlockRecords;
  bool ok = scanField(table, *f, first, last, block, [&](const char* at) {
    if (qoIsEmptyValue(at, f->type, f->size)) return;
    T v = real ? static_cast<T>(readAs<double>(at)) : static_cast<T>(wideValue(f->type, at));
    if (!found || (kind == WANT_MIN ? isBelow(v, best) : isBelow(best, v))) best = v;
    found = true;
  });
  if (!ok || !found) return false;
  if (!real && f->type == TYPE_DATE) {
    int y, m, d;
    dbGetYMD(static_cast<LONG>(best), &y, &m, &d);
    best = static_cast<T>(_GetXdayFromYMD(y, m, d));
  } else if (!real && f->type == TYPE_TIME) {
    int h, m, s;
    dbGetHMS(static_cast<LONG>(best), &h, &m, &s);
    best = static_cast<T>(_GetXtimeFromHMS(h, m, s));
  }
  out = best;
  return true;
}

template <typename T>
T extreme(cTable& table, int i, long first, long last, ExtremeKind kind, bool real, T empty) {
  T result = empty;
  if (findExtreme(table, i, first, last, kind, real, result)) return result;
  if (qoErrorPending()) qoErrorSetTask(extremeTask(kind, real));
  return empty;
}

}  // namespace

int64_t cFieldValues::fldSum(int i, long first, long last, long* count) {
  if (count) *count = 0;
  const cFld* f = valueField(owner, i);
  if (!f) return QO_EMPTY_BIGINT;
  // A short field is taken and sums to nothing.
  if (f->type == TYPE_SHORT) {
    long a = first, b = last;
    return clampRange(owner.entries(), a, b) ? 0 : QO_EMPTY_BIGINT;
  }
  if (!isWholeNumberType(f->type)) return QO_EMPTY_BIGINT;
  Totals t = totals(owner, *f, first, last);
  if (!t.ok) return QO_EMPTY_BIGINT;
  if (count) *count = t.count;
  return t.sum;
}

double cFieldValues::fldSumDoub(int i, long first, long last, long* count) {
  if (count) *count = 0;
  const cFld* f = valueField(owner, i);
  if (!f || f->type != TYPE_DOUBLE) return QO_EMPTY_DOUBLE;
  Totals t = totals(owner, *f, first, last);
  if (!t.ok) return QO_EMPTY_DOUBLE;
  if (count) *count = t.count;
  return t.real;
}

double cFieldValues::fldVariance(int i, long first, long last, int sample) {
  const cFld* f = valueField(owner, i);
  if (!f || (!isWholeNumberType(f->type) && f->type != TYPE_DOUBLE)) return QO_EMPTY_DOUBLE;
  Totals t = totals(owner, *f, first, last);
  if (!t.ok) return QO_EMPTY_DOUBLE;
  if (sample == 1 && t.count <= 1) return QO_EMPTY_DOUBLE;
  double mean = (f->type == TYPE_DOUBLE ? t.real : static_cast<double>(t.sum)) / static_cast<double>(t.count);
  clampRange(owner.entries(), first, last);
  double squares = 0;
  cWaitCursor wait;
  bool ok = scanField(owner, *f, first, last, transferRecords(owner), [&](const char* at) {
    if (qoIsEmptyValue(at, f->type, f->size)) return;
    double d = realValue(f->type, at) - mean;
    squares += d * d;
  });
  if (!ok) return QO_EMPTY_DOUBLE;
  return squares / static_cast<double>(sample == 1 ? t.count - 1 : t.count);
}

int64_t cFieldValues::fldMin(int i, long first, long last) {
  return extreme<int64_t>(owner, i, first, last, WANT_MIN, false, QO_EMPTY_BIGINT);
}

int64_t cFieldValues::fldMax(int i, long first, long last) {
  return extreme<int64_t>(owner, i, first, last, WANT_MAX, false, QO_EMPTY_BIGINT);
}

double cFieldValues::fldMinDoub(int i, long first, long last) {
  return extreme<double>(owner, i, first, last, WANT_MIN, true, QO_EMPTY_DOUBLE);
}

double cFieldValues::fldMaxDoub(int i, long first, long last) {
  return extreme<double>(owner, i, first, last, WANT_MAX, true, QO_EMPTY_DOUBLE);
}
