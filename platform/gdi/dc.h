// Drawing objects and device contexts as the drawing code sees them.
// Internal to platform/.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/gdi/text.h"
#include "platform/gdi/window_surfaces.h"
#include "platform/handles/handle_table.h"

namespace qoplat::print {
class PrinterDevice;
}

namespace qoplat::gdi {

struct GdiObject {
  DWORD type = 0;
  bool stock = false;
  int selected = 0;  // device contexts holding it
  virtual ~GdiObject() = default;
};

struct PenObj : GdiObject {
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
};

struct BrushObj : GdiObject {
  int style = BS_SOLID;
  COLORREF color = 0;
  int hatch = 0;
  // Pattern brushes: the pattern's pixels; a monochrome pattern draws its
  // black in the text colour and its white in the background colour.
  std::vector<uint32_t> pattern;
  int patternWidth = 0;
  int patternHeight = 0;
  bool monoPattern = false;
};

struct BitmapObj : GdiObject {
  std::unique_ptr<Surface> surface;
  int bitsPerPixel = 32;
  // A DIB section keeps its bits in DIB layout for the program to touch;
  // drawing goes through the surface, synchronised around each call.
  bool dibSection = false;
  BITMAPINFOHEADER header{};
  DWORD masks[3] = {0, 0, 0};  // BI_BITFIELDS sections: where red, green and blue sit
  std::vector<RGBQUAD> colors;
  std::vector<unsigned char> bits;
  void bitsToSurface();
  void surfaceToBits();
};

struct RegionObj : GdiObject {
  Region region;
};

struct PaletteObj : GdiObject {
  std::vector<PALETTEENTRY> entries;
};

struct FontObj : GdiObject {
  LOGFONTA logFont{};
};

struct DcState {
  HPEN pen;
  HBRUSH brush;
  HFONT font;
  HBITMAP bitmap;
  HPALETTE palette;
  COLORREF textColor = 0;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  int mapMode = MM_TEXT;
  int polyFillMode = ALTERNATE;
  int stretchMode = BLACKONWHITE;
  UINT textAlign = 0;
  int charExtra = 0;
  POINT windowOrg{}, viewportOrg{};
  SIZE windowExt{1, 1}, viewportExt{1, 1};
  POINT position{};
  POINT brushOrg{};
  bool hasClip = false;
  Region clip;  // device coordinates of the DC
};

// A printer DC draws vectors on its device's current page instead of pixels
// (printer_draw.h); it has no surface.
enum class DcKind { Window, Memory, Screen, Printer };

struct DcObj : GdiObject {
  DcKind kind = DcKind::Memory;
  HWND window;
  WindowSurfaces* windows = nullptr;  // a window DC's window system
  bool whole = false;      // window DC: the whole window, not only the client area
  bool owned = false;      // the own DC of a CS_OWNDC window: kept until the window goes
  bool hasLimit = false;   // BeginPaint's update region, GetDCEx's region
  Region limit;            // DC coordinates
  DcState st;
  std::vector<DcState> saved;
  print::PrinterDevice* printer = nullptr;  // owned, for a printer DC

  // Resolved on use.
  Surface* surface = nullptr;
  POINT origin{};          // where the DC's (0,0) sits in the surface
  Region clip;             // the drawable part, surface coordinates
  unsigned serial = 0;
  bool clipDirty = true;

  // Brings surface, origin and clip up to date; false when nothing can be drawn.
  bool resolve();
  // Brings the clip up to date also for a printer DC (which resolve() leaves
  // without a surface); false when there is no clip to be had.
  bool resolveClip();
  // The DC's whole device area in DC device coordinates.
  RECT deviceBounds();
  // Dots per inch of the device: the screen's, or the printer's.
  int dpi() const;
  BitmapObj* selectedBitmap() const;
  // A COLORREF as the surface's pixel value.
  uint32_t pixelOf(COLORREF color) const;
  POINT toDevice(int x, int y) const;  // logical -> DC device coordinates
  POINT toSurface(int x, int y) const;
  RECT toSurfaceRect(int left, int top, int right, int bottom) const;  // normalised
  int scaleX(int length) const;
  void painted(const RECT& surfaceRect) const;
};

HandleTable<GdiObject>& objects();

template <class T>
T* objectOf(uint32_t id, DWORD type) {
  GdiObject* o = objects().get(id);
  return (o && o->type == type) ? static_cast<T*>(o) : nullptr;
}

DcObj* dcOf(HDC dc);
Region* regionOf(HRGN region);
BrushObj* brushOf(HBRUSH brush);
PenObj* penOf(HPEN pen);
BitmapObj* bitmapOf(HBITMAP bitmap);
FontObj* fontOf(HFONT font);
PaletteObj* paletteOf(HPALETTE palette);
uint32_t addObject(GdiObject* object);

HDC createWindowDc(WindowSurfaces* windows, HWND window, bool whole, const Region* limit, bool owned = false);
// The own DC of a CS_OWNDC window: limited to a region while painting (null
// lifts the limit); deleted with the window.
void limitWindowDc(HDC dc, const Region* limit);
void deleteOwnedDc(HDC dc);
HDC createScreenDc();
// A DC for a printer device, which it owns from then on.
HDC createPrinterDc(print::PrinterDevice* device);
// GetDeviceCaps for a printer DC's device.
int printerDeviceCaps(const print::PrinterDevice& device, int index);
bool releaseWindowDc(HDC dc);
Surface* screenSurface();

// Keeps a DIB section's bits and its surface in step around a drawing call.
class DrawScope {
 public:
  explicit DrawScope(DcObj* dc);
  ~DrawScope();
  bool ok() const { return ok_; }

 private:
  DcObj* dc_;
  bool ok_;
};

}  // namespace qoplat::gdi
