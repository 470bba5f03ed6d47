// What the chart methods of the language reach of a chart object: the form
// view hands over the chart of the named object behind this face, so the
// language needs nothing of the chart library itself.
// Exercised by tests/forms/form_chart_test.cpp.
#pragma once

#include <cstdint>

class cArrayStr;

class cChartAccess {
 public:
  virtual ~cChartAccess() = default;

  // The chart takes its own copy of the values.
  virtual void setData(const int32_t* values, int count) = 0;
  virtual void setDataLabel(const cArrayStr& labels) = 0;
  // Axis 0 X, 1 Y, 2 Z.
  virtual void setMax(int axis, int32_t value) = 0;
  virtual void setMin(int axis, int32_t value) = 0;
};
