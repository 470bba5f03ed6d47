// Exercised by tests/qochart/chart_block_test.cpp.
#include "outside/qochart/chart_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qochart {
namespace {

// Clamps an optional bound (from 0) to [0, count - 1].
size_t bounded(const std::optional<int32_t>& bound, size_t count, size_t otherwise) {
  if (!bound) return otherwise;
  // Must come before the cast, which would turn a negative bound into a huge number and pick the
  // last entry instead of the first. With a count of 5, -3 gives 0 and 9 gives 4. The count must
  // be at least 1, or count - 1 wraps.
  if (*bound < 0) return 0;
  return std::min<size_t>(static_cast<size_t>(*bound), count - 1);
}

// 1, 2 or 5 times a power of ten, at least `rough`.
double roundStep(double rough) {
  if (!(rough > 0) || !std::isfinite(rough)) return 1;
  // For 23 the power is 10, and 10 and 20 are too small, so the step is 50.
  double power = std::pow(10.0, std::floor(std::log10(rough)));
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * power >= rough) return m * power;
  return 10 * power;
}

}  // namespace

DataView viewOf(const Chart& chart) {
  DataView v;
  v.chart = &chart;
  size_t n = chart.values.size();
  if (n == 0) return v;
  // Legends decide how many series the values split into, held between 1 and the number of values
  // so that each series has at least one point. Seven values with 2 legends make 3 points each,
  // and the last value isn't shown.
  v.seriesCount = std::clamp<size_t>(chart.legends.size(), 1, n);
  v.pointCount = n / v.seriesCount;
  const auto& l = chart.limits;
  v.firstPoint = bounded(l[kXMin - 1], v.pointCount, 0);
  v.lastPoint = bounded(l[kXMax - 1], v.pointCount, v.pointCount - 1);
  v.firstSeries = bounded(l[kZMin - 1], v.seriesCount, 0);
  v.lastSeries = bounded(l[kZMax - 1], v.seriesCount, v.seriesCount - 1);
  // Bounds given the wrong way round are swapped, since the shown counts subtract first from last
  // in unsigned arithmetic.
  if (v.firstPoint > v.lastPoint) std::swap(v.firstPoint, v.lastPoint);
  if (v.firstSeries > v.lastSeries) std::swap(v.firstSeries, v.lastSeries);
  return v;
}

Axis valueAxis(const Chart& chart, const DataView& view) {
  // Starting both ends at 0 keeps zero on the axis unless a Y bound cuts it off.
  double low = 0, high = 0;
  for (size_t p = view.firstPoint; !view.empty() && p <= view.lastPoint; ++p) {
    double up = 0, down = 0;
    for (size_t s = view.firstSeries; s <= view.lastSeries; ++s) {
      double v = view.value(s, p);
      // Stacks need room for each point's summed positives and negatives rather than for single
      // values. For other kinds both sums stay 0 and change nothing below.
      if (chart.kind == Kind::StackedBar) {
        (v >= 0 ? up : down) += v;
      } else {
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    low = std::min(low, down);
    high = std::max(high, up);
  }
  // Bounds that leave no span are ignored; data all 0 spans 0 to 1.
  const auto& l = chart.limits;
  bool fixedLow = l[kYMin - 1].has_value(), fixedHigh = l[kYMax - 1].has_value();
  double wantLow = fixedLow ? *l[kYMin - 1] : low, wantHigh = fixedHigh ? *l[kYMax - 1] : high;
  // A lone minimum of 50 over data reaching 40 leaves no span, so the bounds are dropped and the
  // data sets the axis.
  if (wantLow < wantHigh) {
    low = wantLow;
    high = wantHigh;
  } else {
    fixedLow = fixedHigh = false;
  }
  if (!(low < high)) high = low + 1;
  Axis a;
  // Aims at about five steps, never finer than 1. Data from 0 to 47 gives 9.4, rounded up to 10,
  // and the axis then ends at 50.
  a.step = std::max(1.0, roundStep((high - low) / 5));
  // Round outward to the marks, unless a bound was set.
  a.low = fixedLow ? low : std::floor(low / a.step) * a.step;
  a.high = fixedHigh ? high : std::ceil(high / a.step) * a.step;
  if (!(a.low < a.high)) a.high = a.low + a.step;
  return a;
}

double Plot::at(double value) const {
  // Values off the axis are held within one axis length of either end, so extreme data under
  // narrow bounds can't produce huge coordinates.
  double f = std::clamp(axis.fraction(value), -1.0, 2.0);
  return horizontal ? left + f * (right - left) : bottom - f * (bottom - top);
}

double Plot::slotSize() const {
  double span = horizontal ? bottom - top : right - left;
  // An empty view counts as one slot, which avoids dividing by zero.
  return span / static_cast<double>(std::max<size_t>(view.shownPoints(), 1));
}

double Plot::slotStart(size_t shown) const {
  return (horizontal ? top : left) + slotSize() * static_cast<double>(shown);
}

void setColour(cairo_t* cr, COLORREF c, double alpha) {
  cairo_set_source_rgba(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0, alpha);
}

std::string valueText(double v) {
  char text[40];
  if (std::fabs(v - std::round(v)) < 1e-9)
    std::snprintf(text, sizeof text, "%.0f", v);
  else
    std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

}  // namespace qochart
