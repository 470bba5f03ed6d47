// Sums, means, bounds, variances and standard deviations of one field over
// the run's records: in a report the records of the band being laid out,
// elsewhere every record of the table in its current order. The statistics
// are the table's field aggregates; here the range, the choice by the
// field's type, and the null results at the edges. Nothing stops the
// procedure: a failure gives the aggregate's null value.
#include <cmath>
#include <cstdint>

#include "core/date_time.h"
#include "core/document_messages.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/builtins/builtin_table_access.h"
#include "language/executor/executor.h"
#include "language/executor/run_view.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"

namespace {

constexpr uint16_t kReportView = 4;

// The run's table with the field and the 0-based range of records; no
// table when the run has none.
struct Range {
  cTable* table = nullptr;
  int field = 0;
  long first = 0, last = -1;
  bool any() const { return table != nullptr; }
  bool notEmpty() const { return table && last >= first; }
};

Range rangeOf(const BuiltinCall& call) {
  BuiltinArgs a(call);
  Range r;
  r.field = a.integer();
  r.table = runStoredTable(*call.executor);
  if (!r.table) return r;
  cRunView* view = call.executor->view();
  if (view && view->viewType() == kReportView) {
    r.first = static_cast<long>(view->sendDocument(DOC_QUERYFIRST, 0, 0));
    r.last = static_cast<long>(view->sendDocument(DOC_QUERYLAST, 0, 0));
  } else {
    r.first = 0;
    r.last = r.table->entries() - 1;
  }
  return r;
}

bool isRealField(const Range& r) { return r.table->fldType(r.field) == TYPE_DOUBLE; }

void sum(const BuiltinCall& call, BuiltinResult& out) {
  Range r = rangeOf(call);
  int64_t total = r.any() ? r.table->values().fldSum(r.field, r.first, r.last, nullptr) : QO_EMPTY_BIGINT;
  out.wide = static_cast<uint64_t>(total);
}

void realSum(const BuiltinCall& call, BuiltinResult& out) {
  Range r = rangeOf(call);
  out.real = r.any() ? r.table->values().fldSumDoub(r.field, r.first, r.last, nullptr) : QO_EMPTY_DOUBLE;
}

// The mean of the non-null values, by the field's own type.
void average(const BuiltinCall& call, BuiltinResult& out) {
  Range r = rangeOf(call);
  out.real = QO_EMPTY_DOUBLE;
  if (!r.notEmpty()) return;
  long count = 0;
  if (isRealField(r)) {
    double total = r.table->values().fldSumDoub(r.field, r.first, r.last, &count);
    if (total != QO_EMPTY_DOUBLE && count > 0) out.real = total / static_cast<double>(count);
  } else {
    int64_t total = r.table->values().fldSum(r.field, r.first, r.last, &count);
    if (total != QO_EMPTY_BIGINT && count > 0) out.real = static_cast<double>(total) / static_cast<double>(count);
  }
}

// The greatest or least whole value over the range; the null big integer
// without one.
int64_t extreme(const Range& r, bool greatest) {
  if (!r.any()) return QO_EMPTY_BIGINT;
  return greatest ? r.table->values().fldMax(r.field, r.first, r.last)
                  : r.table->values().fldMin(r.field, r.first, r.last);
}

// Bounds of int, date and time fields as stored 32-bit values: the table
// bounds dates by day number and times by second number.
template <bool kMax>
void bound(const BuiltinCall& call, BuiltinResult& out) {
  Range r = rangeOf(call);
  int64_t v = extreme(r, kMax);
  int32_t stored = QO_EMPTY_INT;
  if (v != QO_EMPTY_BIGINT) {
    uint16_t type = r.table->fldType(r.field);
    stored = type == TYPE_DATE   ? _GetDateFromXday(static_cast<int>(v))
             : type == TYPE_TIME ? dbToTime(static_cast<int>(v))
                                 : static_cast<int32_t>(v);
  }
  out.word = static_cast<uint32_t>(stored);
}

template <bool kMax>
void bigBound(const BuiltinCall& call, BuiltinResult& out) {
  out.wide = static_cast<uint64_t>(extreme(rangeOf(call), kMax));
}

template <bool kMax>
void realBound(const BuiltinCall& call, BuiltinResult& out) {
  Range r = rangeOf(call);
  out.real = !r.any() ? QO_EMPTY_DOUBLE
             : kMax   ? r.table->values().fldMaxDoub(r.field, r.first, r.last)
                      : r.table->values().fldMinDoub(r.field, r.first, r.last);
}

double varianceOf(const BuiltinCall& call, int sample) {
  Range r = rangeOf(call);
  return r.any() ? r.table->values().fldVariance(r.field, r.first, r.last, sample) : QO_EMPTY_DOUBLE;
}
template <int kSample>
void variance(const BuiltinCall& call, BuiltinResult& out) {
  out.real = varianceOf(call, kSample);
}
template <int kSample>
void deviation(const BuiltinCall& call, BuiltinResult& out) {
  double v = varianceOf(call, kSample);
  out.real = v == QO_EMPTY_DOUBLE ? QO_EMPTY_DOUBLE : std::sqrt(v);
}

}  // namespace

void installAggregateBuiltins() {
  const BuiltinEntry entries[] = {
      {{227, 483}, sum},              {{235, 484}, realSum},          {{221, 229}, average},
      {{476, -1}, average},           {{477, 237}, bound<true>},      {{480, 238}, bound<false>},
      {{239, -1}, bound<true>},       {{240, -1}, bound<false>},      {{222, 478}, bigBound<true>},
      {{223, 481}, bigBound<false>},  {{230, 479}, realBound<true>},  {{231, 482}, realBound<false>},
      {{228, 236}, variance<0>},      {{225, 233}, variance<1>},      {{226, 234}, deviation<0>},
      {{224, 232}, deviation<1>},
  };
  installBuiltins(entries);
}
