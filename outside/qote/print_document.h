// Rich text printed or drawn into a device context at its resolution.
#pragma once

#include "outside/qote/rich_document.h"
#include "platform/gdi/gdi.h"

namespace qote {

// Draws the document laid out at the width of `box` (device units) from its
// top, clipped to it; lines that do not fit are left out.
void displayDocument(HDC dc, const RichDocument& doc, const RECT& box);

// Prints the document on pages of a printer device context (one-inch
// margins); false when the printer refused the job.
bool printDocument(HDC printer, const RichDocument& doc, const char* title);

}  // namespace qote
