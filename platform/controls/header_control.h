// The header control's state: its items in insertion order, the order they
// are shown in, and what the mouse is doing (pressing an item or dragging a
// divider).
#pragma once

#include <string>
#include <vector>

#include "platform/controls/header.h"

namespace qoplat::controls {

struct HeaderItem {
  int width = 0;
  std::string text;
  int format = HDF_LEFT | HDF_STRING;
  LPARAM data = 0;
  HBITMAP bitmap{};
  int image = 0;
};

class HeaderControl {
 public:
  HeaderControl(HWND hwnd, const CREATESTRUCTA&) : hwnd_(hwnd) {}
  LRESULT message(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  // Items and their places (header_items.cpp).
  int count() const { return static_cast<int>(items_.size()); }
  bool valid(int index) const { return index >= 0 && index < count(); }
  RECT itemRect(int index) const;
  int hitTest(POINT pt, UINT* flags) const;
  LRESULT insertItem(int index, const HDITEMA* item);
  LRESULT deleteItem(int index);
  LRESULT getItem(int index, HDITEMA* item) const;
  LRESULT setItem(int index, const HDITEMA* item);
  LRESULT layout(HDLAYOUT* layout);
  LRESULT getOrder(int size, int* out) const;
  LRESULT setOrder(int size, const int* order);
  void apply(HeaderItem& target, const HDITEMA& from);
  void fill(int index, HDITEMA& out) const;
  int height() const;

  // The parent hears of it (NMHEADER); answers what it answered.
  LRESULT notify(UINT code, int index, HDITEMA* item = nullptr, int button = 0);
  // A width change the parent may refuse (HDN_ITEMCHANGING / ITEMCHANGED).
  bool changeWidth(int index, int width);

  // The mouse (header_mouse.cpp).
  void buttonDown(POINT pt, bool doubleClick);
  void mouseMove(POINT pt);
  void buttonUp(POINT pt);
  void endTracking(bool keep);
  bool setCursor();
  void moveTrackLine(int x);
  void invertTrackLine(HDC dc);
  int trackLineX() const;

  // Painting (header_paint.cpp).
  void paint(HDC dc);
  void paintItem(HDC dc, int index, const RECT& rect);
  void redrawItem(int index);

  HWND hwnd_;
  HFONT font_{};
  std::vector<HeaderItem> items_;
  std::vector<int> order_;  // order_[position] = item index

  enum class Mouse { Idle, Pressing, Tracking };
  Mouse mouse_ = Mouse::Idle;
  int active_ = -1;        // the item pressed or being sized
  bool down_ = false;      // the pressed item shows pushed (the mouse is over it)
  int grab_ = 0;           // from the divider to where the mouse took it
  int trackWidth_ = 0;     // the width the divider shows now
  int lineX_ = -1;         // where the inverted divider line stands, -1 none
};

}  // namespace qoplat::controls
