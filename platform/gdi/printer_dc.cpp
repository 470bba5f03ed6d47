// Printer device contexts and the document calls on them.
// Exercised by tests/platform/printing_test.cpp.
#include <cstring>

#include "platform/gdi/dc.h"
#include "platform/print/printer_device.h"
#include "platform/print/printer_lookup.h"
#include "platform/system/last_error.h"

namespace qoplat::gdi {

// Answers a capability query from the device's page geometry and fixed values; an index without a
// case gets 0.
int printerDeviceCaps(const print::PrinterDevice& device, int index) {
  using namespace print;
  const PageGeometry& g = device.geometry();
  switch (index) {
    case TECHNOLOGY: return DT_RASPRINTER;
    // Converts device units to whole millimetres in integer arithmetic, 25.4 mm to the inch
    // written as 254 / 10. Multiplying before dividing keeps the precision, and the remainder is
    // dropped: a width of kPrinterDpi * 10 units, ten inches, gives 254.
    case HORZSIZE: return g.printableWidth * 254 / (kPrinterDpi * 10);
    case VERTSIZE: return g.printableHeight * 254 / (kPrinterDpi * 10);
    case HORZRES: return g.printableWidth;
    case VERTRES: return g.printableHeight;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    // By GDI convention -1 means more colours than a palette count can express, which fits the 24
    // bits reported above.
    case NUMCOLORS: return -1;
    case LOGPIXELSX:
    case LOGPIXELSY: return kPrinterDpi;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_DI_BITMAP | RC_STRETCHDIB;
    case PHYSICALWIDTH: return g.paperWidth;
    case PHYSICALHEIGHT: return g.paperHeight;
    case PHYSICALOFFSETX: return g.offsetX;
    case PHYSICALOFFSETY: return g.offsetY;
  }
  return 0;
}

}  // namespace qoplat::gdi

namespace qoplat::print {
namespace {

// Null for an unknown handle and for a DC of another kind, so callers need one check only.
PrinterDevice* deviceOf(HDC dc) {
  gdi::DcObj* d = gdi::dcOf(dc);
  return d && d->kind == gdi::DcKind::Printer ? d->printer : nullptr;
}

HDC createPrinter(LPCSTR device, LPCSTR output, const DEVMODEA* settings, bool informationOnly) {
  PrinterSettings s;
  if (!findPrinter(device, output, &s)) return nullptr;
  // Must follow findPrinter, which fills the settings that the caller's DEVMODE is then merged
  // into.
  if (settings) mergeDevMode(*settings, &s);
  return gdi::createPrinterDc(new PrinterDevice(s, informationOnly));
}

// Runs fn on the DC's printer, or sets ERROR_INVALID_HANDLE and returns SP_ERROR without calling
// it.
template <class Fn>
int onDevice(HDC dc, Fn fn) {
  PrinterDevice* p = deviceOf(dc);
  if (!p) {
    SetLastError(ERROR_INVALID_HANDLE);
    return SP_ERROR;
  }
  return fn(*p);
}

}  // namespace
}  // namespace qoplat::print

using namespace qoplat::print;

extern "C" {

HDC CreateDCA(LPCSTR, LPCSTR device, LPCSTR output, const DEVMODEA* settings) {
  return createPrinter(device, output, settings, false);
}

HDC CreateICA(LPCSTR, LPCSTR device, LPCSTR output, const DEVMODEA* settings) {
  return createPrinter(device, output, settings, true);
}

int StartDocA(HDC dc, const DOCINFOA* info) {
  return onDevice(dc, [&](PrinterDevice& p) {
    // A null info is accepted and passes on as no name and no output.
    return p.startDoc(info ? info->lpszDocName : nullptr, info ? info->lpszOutput : nullptr);
  });
}

int StartPage(HDC dc) { return onDevice(dc, [](PrinterDevice& p) { return p.startPage(); }); }
int EndPage(HDC dc) { return onDevice(dc, [](PrinterDevice& p) { return p.endPage(); }); }
int EndDoc(HDC dc) { return onDevice(dc, [](PrinterDevice& p) { return p.endDoc(); }); }
int AbortDoc(HDC dc) { return onDevice(dc, [](PrinterDevice& p) { return p.abortDoc(); }); }

int SetAbortProc(HDC dc, ABORTPROC proc) {
  return onDevice(dc, [&](PrinterDevice& p) {
    p.setAbortProc(proc);
    return 1;
  });
}
}
