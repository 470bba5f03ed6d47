// The methods of the chart objects of forms and reports: data values, data
// labels and the bounds of the three axes. They reach the chart of the
// named object through the running view; an object that is no chart is
// left alone.
// Exercised by tests/forms/form_chart_test.cpp.
// Exercised by tests/language/builtins/builtin_media_test.cpp.
#include <memory>
#include <vector>

#include "core/value_arrays.h"
#include "core/value_type.h"
#include "language/builtins/builtin_args.h"
#include "language/builtins/builtin_families.h"
#include "language/executor/executor.h"
#include "language/host/chart_access.h"
#include "language/host/language_host.h"

namespace {

std::unique_ptr<cChartAccess> chartOfObject(const BuiltinCall& call, BuiltinArgs& a) {
  const cObjectRef& ref = a.object<cObjectRef>(TYPE_CHART);
  cRunView* view = call.executor->view();
  if (!view) return nullptr;
  return std::unique_ptr<cChartAccess>(languageHost().chartAccess(view, ref.name));
}

// The values of the integer array, each cut to its low 32 bits.
void chartSetData(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto chart = chartOfObject(call, a);
  const cArrayBigInt& values = a.object<cArrayBigInt>(TYPE_INTS);
  if (!chart) return;
  std::vector<int32_t> cut(static_cast<size_t>(values.count()));
  for (int i = 0; i < values.count(); ++i)
    cut[static_cast<size_t>(i)] = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(values.value(i))));
  chart->setData(cut.data(), values.count());
}

void chartSetDataLabel(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto chart = chartOfObject(call, a);
  const cArrayStr& labels = a.object<cArrayStr>(TYPE_STRS);
  if (chart) chart->setDataLabel(labels);
}

template <int Axis, bool Maximum>
void chartSetBound(const BuiltinCall& call, BuiltinResult&) {
  BuiltinArgs a(call);
  auto chart = chartOfObject(call, a);
  int32_t value = a.integer();
  if (!chart) return;
  if (Maximum)
    chart->setMax(Axis, value);
  else
    chart->setMin(Axis, value);
}

}  // namespace

void installChartBuiltins() {
  const BuiltinEntry entries[] = {
      {{345, -1}, chartSetData},           {{346, -1}, chartSetDataLabel},
      {{347, -1}, chartSetBound<0, true>}, {{348, -1}, chartSetBound<0, false>},
      {{349, -1}, chartSetBound<1, true>}, {{350, -1}, chartSetBound<1, false>},
      {{351, -1}, chartSetBound<2, true>}, {{352, -1}, chartSetBound<2, false>},
  };
  installBuiltins(entries);
}
