// A composed report page drawn into a device context with the objects'
// own painters, as the page view shows it and the printer prints it.
#pragma once

#include "platform/wintypes.h"

class cUserItem;
class cTable;

// Draws every object of every band instance of the page tree, the first
// object of a band on top, in the drawing mode given (ITEMDRAW_RUN on the
// screen, ITEMDRAW_PRINT on paper); table tells field kinds apart (may be
// null). The number of objects drawn.
int paintReportPage(HDC dc, cUserItem& page, cTable* table, int drawMode);
