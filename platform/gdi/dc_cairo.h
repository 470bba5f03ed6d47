// Drawing on a device context with cairo directly, for drawing code that
// wants smooth shapes (charts) on any device context: a window, a memory
// bitmap or a printer's page. The context is set up in the DC's logical
// coordinates (its mapping) and clipped as the DC clips.
#pragma once

#include <cairo.h>

#include "platform/wintypes.h"

// A cairo context on the DC, or null when nothing can be drawn there (no
// surface, a printer outside a page). Every context begun is ended with
// qoEndDcCairo before the DC is drawn on otherwise.
cairo_t* qoBeginDcCairo(HDC dc);
void qoEndDcCairo(HDC dc, cairo_t* cr);
// Device pixels per logical unit of the DC along x (1 for MM_TEXT).
double qoDcDeviceScale(HDC dc);
