// Lays a chart out in its rectangle (title, legend, axes with their marks
// and labels, the plot area), paints the shapes with cairo on the DC and
// then writes the texts with the DC's text calls.
// Exercised by tests/qochart/chart_drawing_test.cpp.
#include "outside/qochart/chart_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "outside/qochart/chart_plot.h"
#include "platform/gdi/dc_cairo.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

namespace qochart {
namespace {

// Rectangles larger than this (in logical units) are not drawn.
constexpr double kLargestSide = 1 << 24;

// Draws a chart in one pass driven by drawChart: ChartFonts measures texts, layOut turns the sizes
// into a Layout, paintShapes draws from that Layout, and ChartFonts::write puts out the texts
// last. The steps share one list of labels, which layOut, paintAxes and paintLegend append to, so
// no text is written before the cairo context has been ended. Distances are multiples of px, the
// size of a screen pixel in logical units. Pie and doughnut charts skip the axes, their marks and
// the plot area's fill. Apart from this, sampleOf makes a copy of a chart filled with fixed data.
bool isPie(Kind k) { return k == Kind::Pie || k == Kind::Doughnut; }

// The two fonts of a chart, in the face of the DC's font, sized for the
// device (one screen pixel is `px` logical units).
class ChartFonts {
 public:
  // Falls back to Gulim when the DC has no font or its font has no face name. Negative heights ask
  // for character height rather than cell height: a px of 2 gives -26 for the body and -30 for the
  // title. The body font stays selected until the destructor puts the old one back.
  ChartFonts(HDC dc, double px) : dc_(dc) {
    LOGFONTA current{};
    HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
    char face[LF_FACESIZE] = "Gulim";
    if (selected && GetObjectA(selected, sizeof current, &current) && current.lfFaceName[0])
      std::memcpy(face, current.lfFaceName, sizeof face);
    // The copied name may fill the whole array, and CreateFontA reads up to a terminator.
    face[LF_FACESIZE - 1] = '\0';
    body_ = CreateFontA(-static_cast<int>(std::lround(13 * px)), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                        0, face);
    title_ = CreateFontA(-static_cast<int>(std::lround(15 * px)), 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0,
                         0, face);
    old_ = SelectObject(dc, body_);
  }
  // The old font goes back first, because a font must not be deleted while it is selected into a
  // DC.
  ~ChartFonts() {
    SelectObject(dc_, old_);
    DeleteObject(body_);
    DeleteObject(title_);
  }
  // A copy would delete the same two fonts a second time.
  ChartFonts(const ChartFonts&) = delete;
  ChartFonts& operator=(const ChartFonts&) = delete;

  HDC dc() const { return dc_; }
  // Leaves the measured font selected, so code that writes text must select its own font, as write
  // does.
  SIZE measure(const std::string& text, bool title) {
    SelectObject(dc_, title ? title_ : body_);
    SIZE s{0, 0};
    GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &s);
    return s;
  }
  void write(const Label& l) {
    SelectObject(dc_, l.title ? title_ : body_);
    SIZE s = measure(l.text, l.title);
    // The label's x is its left edge, centre or right edge: for x 100 and a width of 30 the text
    // starts at 100, 85 or 70.
    double x = l.align == Align::Left ? l.x : l.align == Align::Centre ? l.x - s.cx / 2.0 : l.x - s.cx;
    SetTextColor(dc_, l.colour);
    TextOutA(dc_, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(l.y)), l.text.data(),
             static_cast<int>(l.text.size()));
  }

 private:
  HDC dc_;
  HFONT body_, title_;
  HGDIOBJ old_;
};

// A point's label: its own, or its number from 1.
std::string categoryText(const Chart& c, size_t point) {
  return point < c.labels.size() ? c.labels[point] : std::to_string(point + 1);
}

struct LegendEntry {
  std::string text;
  COLORREF colour;
};

// Pie kinds get an entry for each shown point, up to 64, named like the category labels. Other
// kinds get one for each shown series, and only when the chart has legend names.
std::vector<LegendEntry> legendOf(const Chart& c, const DataView& v) {
  std::vector<LegendEntry> out;
  if (!(c.flags & kShowLegend) || v.empty()) return out;
  if (isPie(c.kind)) {
    for (size_t i = v.firstPoint; i <= v.lastPoint && out.size() < 64; ++i)
      out.push_back({categoryText(c, i), c.colour(i)});
  } else if (!c.legends.empty()) {
    for (size_t s = v.firstSeries; s <= v.lastSeries; ++s) out.push_back({c.legends[s], c.colour(s)});
  }
  return out;
}

// The widest label of the points shown, taken from at most 64 of them
// spread over the range.
double widestCategory(const Chart& c, const DataView& v, ChartFonts& fonts) {
  double widest = 0;
  // The lower bound of 1 keeps the loop moving when there are fewer than 64 points; 640 points
  // give a stride of 10. A wider label lying between two samples is not noticed.
  size_t n = v.shownPoints(), every = std::max<size_t>(1, n / 64);
  for (size_t i = 0; i < n; i += every)
    widest = std::max(widest, double(fonts.measure(categoryText(c, v.firstPoint + i), false).cx));
  return widest;
}

// Everything placed before painting.
struct Layout {
  Plot plot;
  std::vector<LegendEntry> legend;
  double legendX = 0, legendY = 0, swatch = 0;
  std::vector<double> marks;  // values of the value axis's marks
  size_t labelStride = 1;     // every how many points a category label
};

// Takes a column off the right side, at most a third of the width, and moves right inwards so that
// later steps see only what remains. With a line height of 16, a px of 1 and 200 units of height,
// a row takes 18, so 11 entries fit and the rest are dropped; three entries take 54 and start 73
// below top.
void placeLegend(Layout& lay, ChartFonts& fonts, double& left, double& top, double& right, double& bottom) {
  Plot& p = lay.plot;
  if (lay.legend.empty()) return;
  double widest = 0;
  for (const LegendEntry& e : lay.legend) widest = std::max(widest, double(fonts.measure(e.text, false).cx));
  lay.swatch = p.lineHeight * 0.8;
  double width = std::min(widest + lay.swatch + 10 * p.px, (right - left) / 3);
  // The lower bound of 0 matters because a negative quotient cannot be converted to size_t.
  size_t fits = static_cast<size_t>(std::max(0.0, (bottom - top) / (p.lineHeight + 2 * p.px)));
  if (lay.legend.size() > fits) lay.legend.resize(fits);
  double height = static_cast<double>(lay.legend.size()) * (p.lineHeight + 2 * p.px);
  lay.legendX = right - width;
  lay.legendY = top + (bottom - top - height) / 2;
  right -= width + 6 * p.px;
}

// Each step cuts its share from the four edges and the next works with what is left, so the order
// decides the result: the title is centred over the full width because it is placed before the
// legend narrows it.
Layout layOut(const Chart& c, ChartFonts& fonts, const RECT& box, double px, std::vector<Label>& labels) {
  Layout lay;
  Plot& p = lay.plot;
  p.chart = &c;
  p.view = viewOf(c);
  p.px = px;
  p.devicePerPx = px * std::max(qoDcDeviceScale(fonts.dc()), 1e-6);
  p.labels = &labels;
  p.horizontal = c.kind == Kind::HorizontalBar;
  p.lineHeight = fonts.measure("0", false).cy;
  double left = box.left + 6 * px, top = box.top + 6 * px, right = box.right - 6 * px, bottom = box.bottom - 6 * px;
  if (!c.title.empty()) {
    labels.push_back({(left + right) / 2, top, c.title, Align::Centre, true, c.text});
    top += fonts.measure(c.title, true).cy + 4 * px;
  }
  lay.legend = legendOf(c, p.view);
  placeLegend(lay, fonts, left, top, right, bottom);
  // SIZE_MAX stands for no x title. An index is kept rather than a pointer, since later additions
  // may move the labels in memory.
  size_t xTitleAt = SIZE_MAX;
  if (!isPie(c.kind)) {
    p.axis = valueAxis(c, p.view);
    // The small tolerance keeps the last mark when repeated addition overshoots: three steps of
    // 0.1 from 0 give slightly more than 0.3. The cap of 200 also ends the loop if the step is too
    // small to advance m.
    for (double m = p.axis.low; m <= p.axis.high + p.axis.step * 1e-9 && lay.marks.size() < 200; m += p.axis.step)
      lay.marks.push_back(m);
    double markWidth = 0;
    for (double m : lay.marks) markWidth = std::max(markWidth, double(fonts.measure(valueText(m), false).cx));
    if (!c.yTitle.empty()) {
      labels.push_back({left, top, c.yTitle, Align::Left, false, c.text});
      top += p.lineHeight + 2 * px;
    }
    if (!c.xTitle.empty()) {
      bottom -= p.lineHeight + 2 * px;
      xTitleAt = labels.size();
      labels.push_back({0, bottom, c.xTitle, Align::Centre, false, c.text});
    }
    bottom -= p.lineHeight + 4 * px;  // category labels (value marks when horizontal)
    double categoryWidth = p.horizontal ? widestCategory(c, p.view, fonts) : 0;
    left += (p.horizontal ? std::min(categoryWidth, (right - left) / 3) : markWidth) + 4 * px;
    // A mark's label is centred on its value, so the topmost one reaches half a line above the
    // plot; the next line leaves the same kind of room at the right for horizontal bars.
    top += p.lineHeight / 2;
    right -= p.horizontal ? markWidth / 2 : 0;
  }
  p.left = left;
  p.top = top;
  // In a small box the margins can cross; the plot then shrinks to zero size instead of a negative
  // one.
  p.right = std::max(left, right);
  p.bottom = std::max(top, bottom);
  // The title's centre is known only now that both side edges are final.
  if (xTitleAt != SIZE_MAX) labels[xTitleAt].x = (p.left + p.right) / 2;
  // Category labels every so many points, so that they do not run together.
  double widest = widestCategory(c, p.view, fonts);
  double room = p.horizontal ? p.lineHeight : widest + 6 * px;
  // Rounds up so that labels get at least the room they need: a room of 46 with slots of 20 gives
  // 2.3, hence every third point. The lower bound on the slot size avoids dividing by zero.
  lay.labelStride = std::max<size_t>(1, static_cast<size_t>(std::ceil(room / std::max(p.slotSize(), 1e-9))));
  return lay;
}

void paintAxes(cairo_t* cr, const Layout& lay, std::vector<Label>& labels) {
  const Plot& p = lay.plot;
  const Chart& c = *p.chart;
  cairo_set_line_width(cr, p.px);
  for (double m : lay.marks) {
    double at = p.at(m);
    if (c.flags & kGridLines) {
      if (p.horizontal) {
        cairo_move_to(cr, at, p.top);
        cairo_line_to(cr, at, p.bottom);
      } else {
        cairo_move_to(cr, p.left, at);
        cairo_line_to(cr, p.right, at);
      }
    }
    if (p.horizontal)
      labels.push_back({at, p.bottom + 2 * p.px, valueText(m), Align::Centre, false, c.text});
    else
      labels.push_back({p.left - 3 * p.px, at - p.lineHeight / 2, valueText(m), Align::Right, false, c.text});
  }
  // All grid lines were gathered into one path and are stroked together; cairo_stroke then clears
  // the path, so the axes below start a new one. Without grid lines the path is empty and nothing
  // is drawn.
  setColour(cr, c.axis, 0.3);
  cairo_stroke(cr);
  // The axes: along the left and at the zero value (or the low end).
  double zero = p.at(std::clamp(0.0, p.axis.low, p.axis.high));
  // The clamp keeps this line inside the plot: an axis from 10 to 50 puts it at 10, one from -20
  // to -5 at -5.
  if (p.horizontal) {
    cairo_move_to(cr, p.left, p.bottom);
    cairo_line_to(cr, p.right, p.bottom);
    cairo_move_to(cr, zero, p.top);
    cairo_line_to(cr, zero, p.bottom);
  } else {
    cairo_move_to(cr, p.left, p.top);
    cairo_line_to(cr, p.left, p.bottom);
    cairo_move_to(cr, p.left, zero);
    cairo_line_to(cr, p.right, zero);
  }
  setColour(cr, c.axis);
  cairo_stroke(cr);
  const DataView& v = p.view;
  // Slots count from the first shown point, while categoryText needs the point's index in the
  // whole chart.
  for (size_t i = 0; i < v.shownPoints(); i += lay.labelStride) {
    std::string text = categoryText(c, v.firstPoint + i);
    double middle = p.slotStart(i) + p.slotSize() / 2;
    if (p.horizontal)
      labels.push_back({p.left - 3 * p.px, middle - p.lineHeight / 2, text, Align::Right, false, c.text});
    else
      labels.push_back({middle, p.bottom + 2 * p.px, text, Align::Centre, false, c.text});
  }
}

void paintLegend(cairo_t* cr, const Layout& lay, std::vector<Label>& labels) {
  const Plot& p = lay.plot;
  double y = lay.legendY;
  for (const LegendEntry& e : lay.legend) {
    // The swatch is centred on its text line: with a line height of 16 and a swatch of 12.8 it
    // sits 1.6 lower than the row's top.
    cairo_rectangle(cr, lay.legendX, y + (p.lineHeight - lay.swatch) / 2, lay.swatch, lay.swatch);
    setColour(cr, e.colour);
    cairo_fill(cr);
    labels.push_back({lay.legendX + lay.swatch + 4 * p.px, y, e.text, Align::Left, false, p.chart->text});
    y += p.lineHeight + 2 * p.px;
  }
}

// Later shapes cover earlier ones, so the order is background, frame, legend, plot area, axes and
// finally the data.
void paintShapes(cairo_t* cr, const Chart& c, const Layout& lay, const RECT& box, std::vector<Label>& labels) {
  const Plot& p = lay.plot;
  cairo_rectangle(cr, box.left, box.top, box.right - box.left, box.bottom - box.top);
  setColour(cr, c.background);
  cairo_fill(cr);
  if (c.flags & kFrame) {
    cairo_set_line_width(cr, p.px);
    // A stroke lies half on each side of its path, so the inset of half a line width keeps the
    // whole frame inside the box.
    cairo_rectangle(cr, box.left + p.px / 2, box.top + p.px / 2, box.right - box.left - p.px,
                    box.bottom - box.top - p.px);
    setColour(cr, c.axis);
    cairo_stroke(cr);
  }
  paintLegend(cr, lay, labels);
  if (!isPie(c.kind)) {
    cairo_rectangle(cr, p.left, p.top, p.right - p.left, p.bottom - p.top);
    setColour(cr, c.plotArea);
    cairo_fill(cr);
  }
  // Pie kinds with no data still go through paintPie, whereas the other kinds get their empty axes
  // and stop before the clip is set.
  if (p.view.empty() && isPie(c.kind)) {
    paintPie(cr, p, false);
    return;
  }
  if (!isPie(c.kind)) paintAxes(cr, lay, labels);
  if (p.view.empty()) return;
  // The clip and the smoothing mode set below last only until the matching cairo_restore.
  cairo_save(cr);
  // A clip on whole device pixels keeps cairo from masking every shape.
  double x0 = p.left, y0 = p.top, x1 = p.right, y1 = p.bottom;
  cairo_user_to_device(cr, &x0, &y0);
  cairo_user_to_device(cr, &x1, &y1);
  // Rounding outwards never cuts into the plot: device edges of 10.4 and 20.2 become 10 and 21.
  x0 = std::floor(x0), y0 = std::floor(y0), x1 = std::ceil(x1), y1 = std::ceil(y1);
  cairo_device_to_user(cr, &x0, &y0);
  cairo_device_to_user(cr, &x1, &y1);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_clip(cr);
  // Points crowding a pixel or two each: the quicker smoothing looks the same.
  if (p.slotSize() < 2 * p.px) cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
  switch (c.kind) {
    case Kind::Bar:
    case Kind::HorizontalBar:
      paintBars(cr, p);
      break;
    case Kind::StackedBar:
      paintStackedBars(cr, p);
      break;
    case Kind::Line:
      paintLines(cr, p, false, false);
      break;
    case Kind::Area:
      paintLines(cr, p, true, false);
      break;
    case Kind::Point:
      paintLines(cr, p, false, true);
      break;
    case Kind::Pie:
      paintPie(cr, p, false);
      break;
    case Kind::Doughnut:
      paintPie(cr, p, true);
      break;
  }
  cairo_restore(cr);
}

}  // namespace

// The rectangle is a copy, so swapping reversed edges does not touch the caller's. Boxes that are
// too large, or under 8 screen pixels on a side, draw nothing.
void drawChart(const Chart& chart, HDC dc, RECT box) {
  if (box.left > box.right) std::swap(box.left, box.right);
  if (box.top > box.bottom) std::swap(box.top, box.bottom);
  double width = double(box.right) - box.left, height = double(box.bottom) - box.top;
  if (width > kLargestSide || height > kLargestSide) return;
  double scale = qoDcDeviceScale(dc);
  int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  // At 96 dots per inch and a device scale of 2, px is 0.5 logical units; a resolution or scale
  // that is not positive counts as 1.
  double px = (dpi > 0 ? dpi / 96.0 : 1.0) / (scale > 0 ? scale : 1.0);
  if (width < 8 * px || height < 8 * px) return;
  ChartFonts fonts(dc, px);
  std::vector<Label> labels;
  Layout lay = layOut(chart, fonts, box, px, labels);
  cairo_t* cr = qoBeginDcCairo(dc);
  // Leaving here still restores the DC's font, through the destructor of fonts.
  if (!cr) return;
  cairo_rectangle(cr, box.left, box.top, width, height);
  cairo_clip(cr);
  paintShapes(cr, chart, lay, box, labels);
  qoEndDcCairo(dc, cr);
  // Without transparent mode each text would fill its own background over the shapes.
  int oldMode = SetBkMode(dc, TRANSPARENT);
  COLORREF oldColour = GetTextColor(dc);
  // GetClipRgn copies into an existing region, so one is created first. Its result is 1 only when
  // the DC had a clip region; otherwise the null passed to SelectClipRgn below removes the clip
  // again. SelectClipRgn works on a copy, so the region can be deleted afterwards.
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  bool hadClip = GetClipRgn(dc, clip) == 1;
  IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
  for (const Label& l : labels) fonts.write(l);
  SelectClipRgn(dc, hadClip ? clip : nullptr);
  DeleteObject(clip);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
}

// Keeps the chart's kind, colours and titles but resets its limits, so that none set for the real
// data applies to the sample. Ten values go with five labels and two legend names; pie kinds keep
// the first five values and no legend names, since their legend is built from the point labels.
Chart sampleOf(const Chart& chart) {
  Chart c = chart;
  c.limits = {};
  c.values = {30, 45, 28, 60, 52, 20, 35, 40, 55, 38};
  c.labels = {"1", "2", "3", "4", "5"};
  c.legends = {"A", "B"};
  if (isPie(c.kind)) {
    c.values.resize(5);
    c.legends.clear();
  }
  return c;
}

}  // namespace qochart
