// The painters of the chart kinds, over the plot area laid out already.
#include <algorithm>
#include <cmath>

#include "outside/qochart/chart_plot.h"

namespace qochart {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A bar from the base value to the value, in slot `shown` at `offset`
// (from the slot's start) with `width`, both along the category axis.
void barPath(cairo_t* cr, const Plot& p, size_t shown, double offset, double width, double from, double to) {
  double a = p.at(from), b = p.at(to);
  double c = p.slotStart(shown) + offset;
  if (p.horizontal)
    cairo_rectangle(cr, std::min(a, b), c, std::fabs(b - a), width);
  else
    cairo_rectangle(cr, c, std::min(a, b), width, std::fabs(b - a));
}

void valueLabel(const Plot& p, double value, double along, double across) {
  if (!(p.chart->flags & kValueLabels) || !p.labels) return;
  Label l{p.horizontal ? across + 2 * p.px : along, p.horizontal ? along - p.lineHeight / 2 : across - p.lineHeight - p.px,
          valueText(value), p.horizontal ? Align::Left : Align::Centre, false, p.chart->text};
  p.labels->push_back(l);
}

// Too many points for one label each: labels of every point only while
// they have room.
bool roomForValueLabels(const Plot& p, size_t perSlot) {
  return p.slotSize() / static_cast<double>(perSlot) >= (p.horizontal ? p.lineHeight : 3 * p.lineHeight);
}

}  // namespace

void paintBars(cairo_t* cr, const Plot& p) {
  const DataView& v = p.view;
  size_t series = v.shownSeries();
  double slot = p.slotSize(), width = slot * 0.8 / static_cast<double>(series);
  bool labelled = roomForValueLabels(p, series);
  double base = std::clamp(0.0, p.axis.low, p.axis.high);
  for (size_t s = 0; s < series; ++s) {
    for (size_t i = 0; i < v.shownPoints(); ++i) {
      double value = v.value(v.firstSeries + s, v.firstPoint + i);
      double offset = slot * 0.1 + width * static_cast<double>(s);
      barPath(cr, p, i, offset, std::max(width, p.px * 0.5), base, value);
      if (labelled) valueLabel(p, value, p.slotStart(i) + offset + width / 2, p.at(value));
    }
    setColour(cr, p.chart->colour(v.firstSeries + s));
    cairo_fill(cr);
  }
}

void paintStackedBars(cairo_t* cr, const Plot& p) {
  const DataView& v = p.view;
  double slot = p.slotSize();
  std::vector<double> up(v.shownPoints(), 0.0), down(v.shownPoints(), 0.0);
  for (size_t s = 0; s < v.shownSeries(); ++s) {
    for (size_t i = 0; i < v.shownPoints(); ++i) {
      double value = v.value(v.firstSeries + s, v.firstPoint + i);
      double& end = value >= 0 ? up[i] : down[i];
      barPath(cr, p, i, slot * 0.15, std::max(slot * 0.7, p.px * 0.5), end, end + value);
      end += value;
    }
    setColour(cr, p.chart->colour(v.firstSeries + s));
    cairo_fill(cr);
  }
  if (roomForValueLabels(p, 1))
    for (size_t i = 0; i < v.shownPoints(); ++i) valueLabel(p, up[i] + down[i], p.slotStart(i) + slot / 2, p.at(up[i]));
}

void paintLines(cairo_t* cr, const Plot& p, bool filled, bool markersOnly) {
  const DataView& v = p.view;
  double slot = p.slotSize();
  size_t n = v.shownPoints();
  bool markers = markersOnly || slot >= 8 * p.px;
  bool labelled = roomForValueLabels(p, 1);
  double base = p.at(std::clamp(0.0, p.axis.low, p.axis.high));
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (size_t s = 0; s < v.shownSeries(); ++s) {
    COLORREF colour = p.chart->colour(v.firstSeries + s);
    auto point = [&](size_t i) {
      double x = p.slotStart(i) + slot / 2, y = p.at(v.value(v.firstSeries + s, v.firstPoint + i));
      return p.horizontal ? std::pair{y, x} : std::pair{x, y};
    };
    if (!markersOnly) {
      cairo_new_path(cr);
      for (size_t i = 0; i < n; ++i) {
        auto [x, y] = point(i);
        cairo_line_to(cr, x, y);
      }
      if (filled) {
        cairo_path_t* line = cairo_copy_path(cr);
        auto [x0, y0] = point(0);
        auto [x1, y1] = point(n - 1);
        if (p.horizontal) {
          cairo_line_to(cr, base, y1);
          cairo_line_to(cr, base, y0);
        } else {
          cairo_line_to(cr, x1, base);
          cairo_line_to(cr, x0, base);
        }
        cairo_close_path(cr);
        setColour(cr, colour, 0.45);
        cairo_fill(cr);
        cairo_append_path(cr, line);
        cairo_path_destroy(line);
      }
      setColour(cr, colour);
      cairo_set_line_width(cr, 2 * p.px);
      cairo_stroke(cr);
    }
    if (markers) {
      double r = (markersOnly ? 3.5 : 2.5) * p.px;
      for (size_t i = 0; i < n; ++i) {
        auto [x, y] = point(i);
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, kTwoPi);
      }
      setColour(cr, colour);
      cairo_fill(cr);
    }
    if (labelled && s == 0)
      for (size_t i = 0; i < n; ++i) {
        double value = v.value(v.firstSeries, v.firstPoint + i);
        valueLabel(p, value, p.slotStart(i) + slot / 2, p.at(value));
      }
  }
}

void paintPie(cairo_t* cr, const Plot& p, bool hole) {
  const DataView& v = p.view;
  double cx = (p.left + p.right) / 2, cy = (p.top + p.bottom) / 2;
  double r = std::min(p.right - p.left, p.bottom - p.top) / 2;
  if (r <= 0) return;
  double total = 0;
  for (size_t i = 0; i < v.shownPoints(); ++i) total += std::max(0.0, v.value(v.firstSeries, v.firstPoint + i));
  cairo_set_line_width(cr, p.px);
  if (total <= 0) {
    // Nothing to share out: the empty circle.
    cairo_arc(cr, cx, cy, r, 0, kTwoPi);
    setColour(cr, p.chart->axis);
    cairo_stroke(cr);
    return;
  }
  double angle = -kTwoPi / 4;
  for (size_t i = 0; i < v.shownPoints(); ++i) {
    double value = std::max(0.0, v.value(v.firstSeries, v.firstPoint + i));
    if (value <= 0) continue;
    double sweep = kTwoPi * value / total;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, angle, angle + sweep);
    cairo_close_path(cr);
    setColour(cr, p.chart->colour(v.firstPoint + i));
    cairo_fill_preserve(cr);
    setColour(cr, p.chart->background);
    cairo_stroke(cr);
    if ((p.chart->flags & kValueLabels) && p.labels && sweep > 0.2) {
      double middle = angle + sweep / 2, at = hole ? r * 0.78 : r * 0.62;
      char percent[16];
      std::snprintf(percent, sizeof percent, "%.0f%%", 100 * value / total);
      p.labels->push_back(Label{cx + at * std::cos(middle), cy + at * std::sin(middle) - p.lineHeight / 2, percent,
                                Align::Centre, false, p.chart->text});
    }
    angle += sweep;
  }
  if (hole) {
    cairo_arc(cr, cx, cy, r * 0.55, 0, kTwoPi);
    setColour(cr, p.chart->plotArea);
    cairo_fill(cr);
  }
}

}  // namespace qochart
