// The parts of a chart's picture as the painters share them: the data in
// view (series and points within the axis bounds), the value axis, the
// plot area and the texts to put on top once the shapes are drawn.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "outside/qochart/chart_model.h"

namespace qochart {

// The series and points shown: the Z bounds pick series, the X bounds
// points, both counted from 0 and clamped to what there is.
struct DataView {
  const Chart* chart = nullptr;
  size_t seriesCount = 0, pointCount = 0;  // of the whole data
  size_t firstSeries = 0, lastSeries = 0;  // shown, inclusive
  size_t firstPoint = 0, lastPoint = 0;
  bool empty() const { return pointCount == 0; }
  size_t shownSeries() const { return empty() ? 0 : lastSeries - firstSeries + 1; }
  size_t shownPoints() const { return empty() ? 0 : lastPoint - firstPoint + 1; }
  double value(size_t series, size_t point) const { return chart->values[series * pointCount + point]; }
};
DataView viewOf(const Chart& chart);

// A value axis: its ends and the step between its marks.
struct Axis {
  double low = 0, high = 1, step = 1;
  double fraction(double v) const { return (v - low) / (high - low); }
};
// Marks at round steps over the values shown (the Y bounds when set).
Axis valueAxis(const Chart& chart, const DataView& view);

enum class Align { Left, Centre, Right };
struct Label {
  double x, y;  // the anchor: x by the alignment, y the text's top
  std::string text;
  Align align = Align::Left;
  bool title = false;
  COLORREF colour = 0;
};

struct Plot {
  const Chart* chart = nullptr;
  DataView view;
  Axis axis;
  double left = 0, top = 0, right = 0, bottom = 0;
  double px = 1;           // one screen pixel in logical units
  double devicePerPx = 1;  // device pixels in a screen pixel (more when printed)
  double lineHeight = 12;
  bool horizontal = false;  // the value axis runs along x
  std::vector<Label>* labels = nullptr;

  // Where a value lies along the value axis.
  double at(double value) const;
  // The slot of a shown point (from 0) along the category axis.
  double slotStart(size_t shown) const;
  double slotSize() const;
};

void setColour(cairo_t* cr, COLORREF c, double alpha = 1.0);
std::string valueText(double v);

// The painters by kind.
void paintBars(cairo_t* cr, const Plot& p);
void paintStackedBars(cairo_t* cr, const Plot& p);
void paintLines(cairo_t* cr, const Plot& p, bool filled, bool markersOnly);
// A pie of the first series shown (a ring when `hole`), in the plot area.
void paintPie(cairo_t* cr, const Plot& p, bool hole);

}  // namespace qochart
