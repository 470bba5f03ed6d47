// The measures a page layout reads from the screen and from a printer.
// Exercised by tests/shell/print_functions_test.cpp.
#include "core/error_state.h"
#include "core/messages.h"
#include "platform/gdi/gdi.h"
#include "platform/window/paint.h"
#include "shell/print_functions.h"

namespace {

// Two device capabilities into the caller's values (either may be null);
// 0 with the message when a value asked for is 0 or there is no context.
int readTwoCaps(HDC dc, int xIndex, int yIndex, int* x, int* y, const char* failure) {
  if (!dc) return qoErrorSetMsg(kMsgNoPrinterDc);
  int cx = GetDeviceCaps(dc, xIndex), cy = GetDeviceCaps(dc, yIndex);
  if (x) *x = cx;
  if (y) *y = cy;
  if ((x && !cx) || (y && !cy)) return qoErrorSetMsg(failure);
  return 1;
}

}  // namespace

extern "C" {

int GetScreenDpi(int* x, int* y) {
  HDC screen = GetDC(nullptr);
  int answer = readTwoCaps(screen, LOGPIXELSX, LOGPIXELSY, x, y, kMsgNoScreenDpi);
  if (screen) ReleaseDC(nullptr, screen);
  return answer;
}

int GetPrinterDpi(HDC dc, int* x, int* y) { return readTwoCaps(dc, LOGPIXELSX, LOGPIXELSY, x, y, kMsgNoPrinterDpi); }

int getPageSize(HDC dc, int* cx, int* cy) { return readTwoCaps(dc, HORZRES, VERTRES, cx, cy, kMsgNoPrinterPageSize); }

int getPaperSize(HDC dc, int* cx, int* cy) {
  return readTwoCaps(dc, PHYSICALWIDTH, PHYSICALHEIGHT, cx, cy, kMsgNoPrinterPaperSize);
}

int GetPrintingOffset(HDC dc, int* x, int* y) {
  if (!dc) return qoErrorSetMsg(kMsgNoPrinterDc);
  // A printer may print up to the paper's edge: an offset of 0 is an answer.
  if (x) *x = GetDeviceCaps(dc, PHYSICALOFFSETX);
  if (y) *y = GetDeviceCaps(dc, PHYSICALOFFSETY);
  return 1;
}
}
