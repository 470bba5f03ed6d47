// The run time's text output: its own line layout for captions, object
// texts and list cells (lines break between words of Latin text and
// between any two double-byte characters, align horizontally and
// vertically, and are clipped only where a line would leave the
// rectangle), and the small text services around it.
#pragma once

#include <cstdint>

#include "platform/gdi/gdi.h"
#include "platform/gdi/text.h"

extern "C" {

// TextOut of the whole text; on failure the system's error with "Failure
// in TextOut function." is shown over the top window and 0 answered.
int qoTextOut(HDC dc, int x, int y, const char* text);
// The height of one line of the font on the screen (tmHeight +
// tmExternalLeading); a null font is the screen's default font.
int qoGetTextCy(HFONT font);
// The font's metrics on the screen; on failure "Failure in
// GetTextMetrics()." is shown over the top window. Answers the system's
// result.
BOOL qoGetTextMetrics(HFONT font, TEXTMETRICA* metrics);

// Draws the text in the rectangle with the flags DT_CENTER, DT_RIGHT,
// DT_VCENTER, DT_BOTTOM, DT_SINGLELINE and DT_NOCLIP (other bits are
// ignored, "&" is drawn as it is). Answers the first line's position, y in
// the high 16 bits and x in the low 16 bits; 0 for a null context.
DWORD qoDrawText(HDC dc, const char* text, int left, int top, int right, int bottom, UINT flags);
// Measures as qoDrawText would lay out, without drawing: the widest
// line's width in the low 32 bits and the block's height in the high 32
// bits. An empty or null text is 0 wide and one line high; a null context
// answers 0.
uint64_t qoDrawTextGetSize(HDC dc, const char* text, int left, int top, int right, int bottom, UINT flags);
}

// The halves of qoDrawTextGetSize's answer.
inline int drawnTextWidth(uint64_t size) { return static_cast<int>(static_cast<uint32_t>(size)); }
inline int drawnTextHeight(uint64_t size) { return static_cast<int>(static_cast<uint32_t>(size >> 32)); }
