// cSplitter: a bar the user drags across its parent, left and right
// (orientation 1) or up and down, within an optional range. While dragged
// an inverted tracker shows the new place on the parent; on release, when
// the bar moved, the parent hears NOTI_SPLITMOVED with the new left (or top)
// edge. Moving the bar and the windows beside it is the parent's job.
#pragma once

#include <cstdint>

#include "shell/wnd.h"

inline constexpr int kSplitVertical = 1;

class cSplitter : public cWnd {
 public:
  cSplitter(HWND parent, unsigned short id, int borderKind, int orientation);
  ~cSplitter() override;
  cSplitter(const cSplitter&) = delete;
  cSplitter& operator=(const cSplitter&) = delete;

  // A negative low counts as 0; a high below the low is refused. 0 on a side
  // means no limit there.
  void setRange(int low, int high);
  int rangeLow() const { return low; }
  int rangeHigh() const { return high; }
  // The tracker's place in the parent's client coordinates.
  RECT tracker() const { return trackRect; }

  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void attach(HWND window) { hwnd = window; }

 private:
  void drawTracker() const;
  void onLeftDown(LPARAM position);
  void onLeftUp();
  void moveTracker(LPARAM position);

  HWND parentWnd;
  int32_t orientation;
  int32_t grabX = 0, grabY = 0;
  RECT trackRect{};
  RECT startRect{};
  RECT parentRect{};
  int32_t low = 0, high = 0;
};

cSplitter* newSplitter(HWND parent, unsigned short id, int borderKind, int orientation);
void deleteSplitter(cSplitter* splitter);

LRESULT CALLBACK SplitBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
