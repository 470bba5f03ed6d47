// A composed report page drawn into a device context with the objects'
// own painters, as the page view shows it and the printer prints it.
#pragma once

#include <functional>

#include "platform/wintypes.h"

class cUserItem;
class cTable;

// Fills the page root and every band instance of the page tree (colour
// or tiled picture), then draws their objects, the first object of a band
// on top, in the drawing mode given (ITEMDRAW_RUN on the
// screen, ITEMDRAW_PRINT on paper); table tells field kinds apart (may be
// null). Input objects (buttons, check boxes, lists ...) are not drawn. The
// number of objects drawn.
int paintReportPage(HDC dc, cUserItem& page, cTable* table, int drawMode);

// How a page is drawn: the drawing mode, the printer-to-screen ratios a
// barcode is drawn with (0 counts as 1) and a check made before every band
// instance and every object (true stops the drawing). With shownTexts,
// labels show their shown text, which the report view took from their
// captions and the band statements may have changed; without, their
// captions.
struct ReportPaintOptions {
  int drawMode = 0;
  bool shownTexts = false;
  double barcodeScaleX = 0;
  double barcodeScaleY = 0;
  std::function<bool()> cancelled;
};

// As above with the options; -1 when the check stopped the drawing.
int paintReportPage(HDC dc, cUserItem& page, cTable* table, const ReportPaintOptions& options);
