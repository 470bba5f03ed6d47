// What a window's device context asks of the window system, which stands
// above the drawing: the surface the window's pixels are on and the part
// of it the window may draw, and word that pixels were drawn. The window
// system hands its answers to every window DC it makes.
// Exercised by tests/platform/paint_test.cpp.
// Exercised by tests/platform/window_region_test.cpp.
#pragma once

#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"
#include "platform/wintypes.h"

namespace qoplat::gdi {

class WindowSurfaces {
 public:
  // Changes with every move, size, show or change of z-order that can
  // alter the window's visible region, so that a DC recomputes it only
  // when one happened.
  virtual unsigned geometrySerial(HWND window) = 0;
  // The surface the window draws on, where its (client or whole) origin
  // sits in it, and the part of the surface the window may draw (surface
  // coordinates); false when the window cannot be drawn.
  virtual bool visibleRegion(HWND window, bool whole, Surface** surface, POINT* origin, Region* vis) = 0;
  // Drawing changed pixels of the window's surface.
  virtual void surfacePainted(HWND window, const RECT& surfaceRect) = 0;

 protected:
  // Never deleted through the interface; an answerer without state stays
  // usable to the last window DC of the process.
  ~WindowSurfaces() = default;
};

}  // namespace qoplat::gdi
