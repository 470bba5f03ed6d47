// Drawing a chart into a rectangle of any device context: shapes through
// cairo on the DC (smooth on screens, vectors on printed pages), texts in
// the DC's own text calls so they stay text when printed.
#pragma once

#include "outside/qochart/chart_model.h"
#include "platform/wintypes.h"

namespace qochart {

void drawChart(const Chart& chart, HDC dc, RECT box);
// The picture a chart shows before it has data: its own kind and look over
// sample values.
Chart sampleOf(const Chart& chart);

}  // namespace qochart
