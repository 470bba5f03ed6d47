// Exercised by tests/shell/drawing_sampler_test.cpp.
#include "shell/text_draw.h"

#include <algorithm>
#include <cstring>

#include "core/app_identity.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "platform/system/last_error.h"
#include "platform/window/paint.h"
#include "shell/gdi_selection.h"
#include "shell/text_layout.h"

namespace {

// The size of a one-line text; an empty one measures as a space.
SIZE extent(HDC dc, const char* text, int length) {
  SIZE size{};
  GetTextExtentPoint32A(dc, length > 0 ? text : " ", length > 0 ? length : 1, &size);
  return size;
}

// Where a block (or line) of the given size starts inside [from, to): at
// `from`, at the far end or in the middle when it is smaller than the room.
int place(int from, int to, int size, bool farEnd, bool middle) {
  int room = to - from;
  if (size >= room) return from;
  if (farEnd) return from + (room - size);
  if (middle) return from + (room - size) / 2;
  return from;
}

void drawLine(HDC dc, int x, int y, const char* text, int length, const RECT* clip) {
  if (length <= 0) return;
  if (clip)
    ExtTextOutA(dc, x, y, ETO_CLIPPED, clip, text, static_cast<UINT>(length), nullptr);
  else
    TextOutA(dc, x, y, text, length);
}

DWORD packPosition(int x, int y) {
  return (static_cast<DWORD>(static_cast<WORD>(y)) << 16) | static_cast<WORD>(x);
}

DWORD drawSingleLine(HDC dc, const char* text, const RECT& rect, UINT flags) {
  int length = text ? static_cast<int>(std::strlen(text)) : 0;
  SIZE size = extent(dc, text, length);
  int x = place(rect.left, rect.right, size.cx, flags & DT_RIGHT, flags & DT_CENTER);
  int y = place(rect.top, rect.bottom, size.cy, flags & DT_BOTTOM, flags & DT_VCENTER);
  drawLine(dc, x, y, text, length, (flags & DT_NOCLIP) ? nullptr : &rect);
  return packPosition(x, y);
}

struct Block {
  std::vector<cTextLine> lines;
  int lineHeight = 0;
  int width = 0;
  int height() const { return lineHeight * static_cast<int>(lines.size()); }
};

Block layout(HDC dc, const char* text, int width) {
  Block block;
  block.lines = layoutTextLines(dc, text, width);
  block.lineHeight = textLineHeight(dc);
  for (const cTextLine& line : block.lines) block.width = std::max(block.width, line.width);
  return block;
}

DWORD drawLines(HDC dc, const char* text, RECT rect, UINT flags) {
  Block block = layout(dc, text, rect.right - rect.left);
  if (flags & DT_VCENTER) {
    // A lower block gets a rectangle of its own height, centred.
    int height = rect.bottom - rect.top;
    if (block.height() < height) {
      rect.top += (height - block.height()) / 2;
      rect.bottom = rect.top + block.height();
    }
  }
  int y = place(rect.top, rect.bottom, block.height(), flags & DT_BOTTOM, flags & DT_VCENTER);
  DWORD first = 0;
  for (size_t i = 0; i < block.lines.size(); ++i, y += block.lineHeight) {
    const cTextLine& line = block.lines[i];
    int x = place(rect.left, rect.right, line.width, flags & DT_RIGHT, flags & DT_CENTER);
    if (i == 0) first = packPosition(x, y);
    if (flags & DT_NOCLIP) {
      drawLine(dc, x, y, line.start, line.length, nullptr);
    } else {
      // Clipped only where the line would pass the rectangle's bottom.
      bool passes = y + block.lineHeight > rect.bottom;
      if (passes)
        drawLine(dc, x, y, line.start, line.length, &rect);
      else if (line.length > 0)
        ExtTextOutA(dc, x, y, 0, nullptr, line.start, static_cast<UINT>(line.length), nullptr);
    }
  }
  return first;
}

// The system's word on a failure when it has one, else ours: never the
// text of a success.
void setFailure(const char* text) {
  if (GetLastError())
    qoErrorSetSystem(text);
  else
    qoErrorSetMsg(text);
}

// Runs `use` with the font selected into a context of the screen.
template <typename Use>
auto onScreen(HFONT font, Use use) {
  HDC screen = GetDC(nullptr);
  auto result = [&] {
    cSelectedObject selected(screen, font, false);
    return use(screen);
  }();
  ReleaseDC(nullptr, screen);
  return result;
}

}  // namespace

extern "C" {

int qoTextOut(HDC dc, int x, int y, const char* text) {
  int length = text ? static_cast<int>(std::strlen(text)) : 0;
  // What the system says about this failure, not an older one.
  SetLastError(0);
  if (TextOutA(dc, x, y, text ? text : "", length)) return 1;
  setFailure(kMsgTextOutFailed);
  qoErrorShow(QueryAppTopWindow());
  return 0;
}

int qoGetTextCy(HFONT font) {
  return onScreen(font, [](HDC screen) {
    TEXTMETRICA metrics{};
    GetTextMetricsA(screen, &metrics);
    return static_cast<int>(metrics.tmHeight + metrics.tmExternalLeading);
  });
}

BOOL qoGetTextMetrics(HFONT font, TEXTMETRICA* metrics) {
  SetLastError(0);
  BOOL done = onScreen(font, [&](HDC screen) { return GetTextMetricsA(screen, metrics); });
  if (!done) {
    setFailure(kMsgGetTextMetricsFailed);
    qoErrorShow(QueryAppTopWindow());
  }
  return done;
}

DWORD qoDrawText(HDC dc, const char* text, int left, int top, int right, int bottom, UINT flags) {
  if (!dc) return 0;
  RECT rect{left, top, right, bottom};
  if (!text || !*text || (flags & DT_SINGLELINE)) return drawSingleLine(dc, text, rect, flags);
  return drawLines(dc, text, rect, flags);
}

uint64_t qoDrawTextGetSize(HDC dc, const char* text, int left, int /*top*/, int right, int /*bottom*/,
                           UINT flags) {
  if (!dc) return 0;
  int width = 0, height = 0;
  if (!text || !*text) {
    height = textLineHeight(dc);
  } else if (flags & DT_SINGLELINE) {
    SIZE size = extent(dc, text, static_cast<int>(std::strlen(text)));
    width = size.cx;
    height = size.cy;
  } else {
    Block block = layout(dc, text, right - left);
    width = block.width;
    height = block.height();
  }
  return (static_cast<uint64_t>(static_cast<uint32_t>(height)) << 32) | static_cast<uint32_t>(width);
}
}
