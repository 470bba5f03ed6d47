// The painters of the chart kinds, over the plot area laid out already.
// Exercised by tests/qochart/chart_drawing_test.cpp.
#include <algorithm>
#include <cmath>

#include "outside/qochart/chart_plot.h"

namespace qochart {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// A bar from the base value to the value, in slot `shown` at `offset`
// (from the slot's start) with `width`, both along the category axis.
void barPath(cairo_t* cr, const Plot& p, size_t shown, double offset, double width, double from, double to) {
  // Plot::at on an upright chart gives smaller y for larger values, and a negative value ends on
  // the other side of the base. Taking the lesser end as origin and the absolute distance as
  // length keeps the rectangle's size positive either way. Only the path grows here; the caller
  // sets the colour and fills.
  double a = p.at(from), b = p.at(to);
  double c = p.slotStart(shown) + offset;
  if (p.horizontal)
    cairo_rectangle(cr, std::min(a, b), c, std::fabs(b - a), width);
  else
    cairo_rectangle(cr, c, std::min(a, b), width, std::fabs(b - a));
}

// `along` lies on the category axis and `across` on the value axis, so the two swap between x and
// y when the chart is horizontal. The label goes one line above the value, or just right of it and
// centred on the bar. It is only queued in the plot's list, not drawn.
void valueLabel(const Plot& p, double value, double along, double across) {
  if (!(p.chart->flags & kValueLabels) || !p.labels) return;
  Label l{p.horizontal ? across + 2 * p.px : along,
          p.horizontal ? along - p.lineHeight / 2 : across - p.lineHeight - p.px,
          valueText(value),
          p.horizontal ? Align::Left : Align::Centre,
          false,
          p.chart->text};
  p.labels->push_back(l);
}

// Too many points for one label each: labels of every point only while
// they have room.
bool roomForValueLabels(const Plot& p, size_t perSlot) {
  // With a line height of 12 an upright chart needs 36 units per label: a slot of 80 shared by 2
  // series gives 40 and passes, by 3 series about 27 and fails. A horizontal chart stacks its
  // labels downward, so 12 units are enough.
  return p.slotSize() / static_cast<double>(perSlot) >= (p.horizontal ? p.lineHeight : 3 * p.lineHeight);
}

}  // namespace

// Bars thinner than a device pixel: each pixel column gets one box over
// all the bars in it, so cairo fills whole pixels instead of slivers.
void fillCrowdedBars(cairo_t* cr, const Plot& p, size_t series, double offset, double base) {
  const DataView& v = p.view;
  // One device pixel in logical units: px 1 with devicePerPx 4 gives 0.25.
  double pixel = p.px / p.devicePerPx;
  bool open = false;
  double column = 0, low = 0, high = 0;
  auto emit = [&] {
    if (!open) return;
    if (p.horizontal)
      cairo_rectangle(cr, low, column * pixel, high - low, pixel);
    else
      cairo_rectangle(cr, column * pixel, low, pixel, high - low);
  };
  double from = p.at(base);
  for (size_t i = 0; i < v.shownPoints(); ++i) {
    // Slots come in rising order, so the column never goes back. A changed column means the
    // gathered box is complete and can be put out.
    double here = std::floor((p.slotStart(i) + offset) / pixel);
    double to = p.at(v.value(series, v.firstPoint + i));
    if (!open || here != column) {
      emit();
      open = true;
      column = here;
      low = std::min(from, to);
      high = std::max(from, to);
    } else {
      low = std::min(low, to);
      high = std::max(high, to);
    }
  }
  // The last column has no later bar to push it out, so it is put out here.
  emit();
}

void paintBars(cairo_t* cr, const Plot& p) {
  const DataView& v = p.view;
  size_t series = v.shownSeries();
  // The bars take the middle 80% of a slot, leaving 10% free at each end. A slot of 50 with 2
  // series gives bars 20 wide at offsets 5 and 25.
  double slot = p.slotSize(), width = slot * 0.8 / static_cast<double>(series);
  bool labelled = roomForValueLabels(p, series);
  bool crowded = width < p.px / p.devicePerPx;
  // Bars grow from zero where the axis includes it, otherwise from the nearest end: on an axis
  // from 10 to 50 the base is 10.
  double base = std::clamp(0.0, p.axis.low, p.axis.high);
  for (size_t s = 0; s < series; ++s) {
    double offset = slot * 0.1 + width * static_cast<double>(s);
    if (crowded) {
      fillCrowdedBars(cr, p, v.firstSeries + s, offset, base);
    } else {
      for (size_t i = 0; i < v.shownPoints(); ++i) {
        double value = v.value(v.firstSeries + s, v.firstPoint + i);
        barPath(cr, p, i, offset, width, base, value);
        if (labelled) valueLabel(p, value, p.slotStart(i) + offset + width / 2, p.at(value));
      }
    }
    setColour(cr, p.chart->colour(v.firstSeries + s));
    // One fill covers the whole series and also clears the path, so the next series starts without
    // these rectangles.
    cairo_fill(cr);
  }
}

// Positive and negative values pile up separately from zero, with one running end each way per
// point. The values 3, -2 and 4 give segments 0 to 3, 0 to -2 and 3 to 7.
void paintStackedBars(cairo_t* cr, const Plot& p) {
  const DataView& v = p.view;
  double slot = p.slotSize();
  std::vector<double> up(v.shownPoints(), 0.0), down(v.shownPoints(), 0.0);
  for (size_t s = 0; s < v.shownSeries(); ++s) {
    for (size_t i = 0; i < v.shownPoints(); ++i) {
      double value = v.value(v.firstSeries + s, v.firstPoint + i);
      // A reference, so the addition after the bar moves the stored end. Adding before drawing
      // would shift each segment by its own length.
      double& end = value >= 0 ? up[i] : down[i];
      // The width never falls below half a screen pixel, which keeps crowded stacks visible even
      // though neighbours then overlap.
      barPath(cr, p, i, slot * 0.15, std::max(slot * 0.7, p.px * 0.5), end, end + value);
      end += value;
    }
    setColour(cr, p.chart->colour(v.firstSeries + s));
    cairo_fill(cr);
  }
  // The label shows the net sum but sits on the positive stack: 3, -2 and 4 give the text 5 at the
  // height of 7.
  if (roomForValueLabels(p, 1))
    for (size_t i = 0; i < v.shownPoints(); ++i) valueLabel(p, up[i] + down[i], p.slotStart(i) + slot / 2, p.at(up[i]));
}

// The line of a series as points along the plot. Where points crowd more
// than one to a device pixel, each pixel's run keeps only its first, lowest,
// highest and last point: the same picture for far less to stroke.
std::vector<std::pair<double, double>> linePoints(const Plot& p, size_t series) {
  const DataView& v = p.view;
  size_t n = v.shownPoints();
  double slot = p.slotSize();
  std::vector<std::pair<double, double>> out;
  out.reserve(std::min<size_t>(n, 4096));
  double pixel = p.px / p.devicePerPx;
  // Thinning starts at four or more points to a device pixel. As a run can put out four points
  // itself, it would save nothing below that.
  if (slot * 4 > pixel) {
    for (size_t i = 0; i < n; ++i) {
      double along = p.slotStart(i) + slot / 2, across = p.at(v.value(series, v.firstPoint + i));
      out.push_back(p.horizontal ? std::pair{across, along} : std::pair{along, across});
    }
    return out;
  }
  size_t i = 0;
  while (i < n) {
    double along = p.slotStart(i) + slot / 2;
    double column = std::floor(along / pixel);
    double first = p.at(v.value(series, v.firstPoint + i)), low = first, high = first, last = first;
    size_t j = i + 1;
    // The run from i up to j shares one pixel column. j starts past i, so the outer loop moves on
    // even when the run is a single point.
    for (; j < n && std::floor((p.slotStart(j) + slot / 2) / pixel) == column; ++j) {
      last = p.at(v.value(series, v.firstPoint + j));
      low = std::min(low, last);
      high = std::max(high, last);
    }
    // All four points share the position of the run's first point, so they draw a stroke across
    // the value range. Keeping first and last at the ends joins the run properly to its
    // neighbours: positions 5, 9, 2, 4 become 5, 2, 9, 4.
    for (double across : j - i == 1 ? std::vector<double>{first} : std::vector<double>{first, low, high, last})
      out.push_back(p.horizontal ? std::pair{across, along} : std::pair{along, across});
    i = j;
  }
  return out;
}

void paintLines(cairo_t* cr, const Plot& p, bool filled, bool markersOnly) {
  const DataView& v = p.view;
  double slot = p.slotSize();
  size_t n = v.shownPoints();
  bool markers = markersOnly || slot >= 8 * p.px;
  bool labelled = roomForValueLabels(p, 1);
  double base = p.at(std::clamp(0.0, p.axis.low, p.axis.high));
  bool dense = slot < 4 * p.px;
  cairo_set_line_join(cr, dense ? CAIRO_LINE_JOIN_BEVEL : CAIRO_LINE_JOIN_ROUND);
  for (size_t s = 0; s < v.shownSeries(); ++s) {
    COLORREF colour = p.chart->colour(v.firstSeries + s);
    if (!markersOnly) {
      std::vector<std::pair<double, double>> line = linePoints(p, v.firstSeries + s);
      cairo_new_path(cr);
      for (auto [x, y] : line) cairo_line_to(cr, x, y);
      if (filled) {
        // The fill needs the outline closed down to the base, and cairo_fill then clears the path.
        // The copy, taken before the base corners are added, brings back the bare line so that the
        // stroke doesn't run along the base.
        cairo_path_t* copy = cairo_copy_path(cr);
        // front and back need at least one point. An empty view shows no series, so the loop
        // around this doesn't run then.
        auto [x0, y0] = line.front();
        auto [x1, y1] = line.back();
        // The corners go from the last point's side back to the first's; the other order would
        // make the outline cross itself.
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
        cairo_append_path(cr, copy);
        cairo_path_destroy(copy);
      }
      setColour(cr, colour);
      cairo_set_line_width(cr, 2 * p.px);
      if (dense) {
        // One long crowded line costs cairo's stroker far more than many
        // short ones drawn in turn.
        cairo_new_path(cr);
        // Each eighth point ends a stroke, which clears the path, and the move to that same point
        // starts the next piece there, so the line has no gaps. The stroke after the loop draws
        // what remains.
        for (size_t i = 0; i < line.size(); ++i) {
          cairo_line_to(cr, line[i].first, line[i].second);
          if (i % 8 == 7) {
            cairo_stroke(cr);
            cairo_move_to(cr, line[i].first, line[i].second);
          }
        }
      }
      cairo_stroke(cr);
    }
    if (markers) {
      double r = (markersOnly ? 3.5 : 2.5) * p.px;
      for (size_t i = 0; i < n; ++i) {
        double along = p.slotStart(i) + slot / 2, across = p.at(v.value(v.firstSeries + s, v.firstPoint + i));
        double x = p.horizontal ? across : along, y = p.horizontal ? along : across;
        // Without a new sub-path cairo_arc would draw a line from the end of the previous circle
        // to this one.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, y, r, 0, kTwoPi);
      }
      setColour(cr, colour);
      cairo_fill(cr);
    }
    // Only the first shown series is labelled, whatever the number of lines.
    if (labelled && s == 0)
      for (size_t i = 0; i < n; ++i) {
        double value = v.value(v.firstSeries, v.firstPoint + i);
        valueLabel(p, value, p.slotStart(i) + slot / 2, p.at(value));
      }
  }
}

// Negative values count as zero in both the total and the slices, so the sweeps add up to a full
// turn. Colours go by point rather than by series, and a skipped point still uses up its colour.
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
  // Slices start at the top and run clockwise, as y grows downward. Values 1 and 3 give a first
  // slice from twelve to three o'clock and a second over the remaining three quarters.
  double angle = -kTwoPi / 4;
  for (size_t i = 0; i < v.shownPoints(); ++i) {
    double value = std::max(0.0, v.value(v.firstSeries, v.firstPoint + i));
    if (value <= 0) continue;
    double sweep = kTwoPi * value / total;
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, angle, angle + sweep);
    cairo_close_path(cr);
    setColour(cr, p.chart->colour(v.firstPoint + i));
    // The path is kept so that the same slice can be outlined in the background colour, which
    // parts it from its neighbours.
    cairo_fill_preserve(cr);
    setColour(cr, p.chart->background);
    cairo_stroke(cr);
    // A slice of 0.2 radians or less, about 3% of the circle, gets no percentage.
    if ((p.chart->flags & kValueLabels) && p.labels && sweep > 0.2) {
      double middle = angle + sweep / 2, at = hole ? r * 0.78 : r * 0.62;
      char percent[16];
      std::snprintf(percent, sizeof percent, "%.0f%%", 100 * value / total);
      p.labels->push_back(Label{cx + at * std::cos(middle), cy + at * std::sin(middle) - p.lineHeight / 2, percent,
                                Align::Centre, false, p.chart->text});
    }
    angle += sweep;
  }
  // The slices reach the centre, so the ring is made by painting a disc over them afterwards. It
  // covers 0.55 of the radius; labels at 0.78 lie midway across the band that stays visible.
  if (hole) {
    cairo_arc(cr, cx, cy, r * 0.55, 0, kTwoPi);
    setColour(cr, p.chart->plotArea);
    cairo_fill(cr);
  }
}

}  // namespace qochart
