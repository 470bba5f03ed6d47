// The tab control's state: its tabs, which is selected and which has the
// focus, and where each tab stands once laid out in rows.
// Exercised by tests/platform/tab_control_test.cpp.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/tab_control.h"

namespace qoplat::controls {

struct TabItem {
  std::string text;
  LPARAM data = 0;
  DWORD state = 0;
  int image = -1;
  RECT rect{};  // laid out, unselected; row 0 is the one next to the page
  int row = 0;
};

class TabControl {
 public:
  TabControl(HWND hwnd, const CREATESTRUCTA&) : hwnd_(hwnd) {}
  LRESULT message(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  int count() const { return static_cast<int>(items_.size()); }
  bool valid(int index) const { return index >= 0 && index < count(); }
  bool buttons() const;

  // Items (tab_items.cpp).
  LRESULT insertItem(int index, const TCITEMA* item);
  LRESULT deleteItem(int index);
  LRESULT getItem(int index, TCITEMA* item) const;
  LRESULT setItem(int index, const TCITEMA* item);
  void deleteAll();

  // Places (tab_layout.cpp).
  void layout();
  int tabHeight() const;
  int tabWidth(const TabItem& item, HDC dc) const;
  int pageTop() const;  // where the page frame begins under the tabs
  RECT shownRect(int index) const;  // the selected tab stands out
  int hitTest(POINT pt) const;
  void adjustRect(bool larger, RECT* rect) const;

  // Choosing (tab_input.cpp).
  bool select(int index, bool notify);  // false when the parent refused
  void keyDown(WPARAM key, LPARAM flags);
  void buttonDown(POINT pt);
  LRESULT setFocusItem(int index);

  // Painting (tab_paint.cpp).
  void paint(HDC dc);
  void paintTab(HDC dc, int index);
  void paintPage(HDC dc, const RECT& client);

  HWND hwnd_;
  HFONT font_{};
  std::vector<TabItem> items_;
  int selected_ = -1;
  int focused_ = -1;
  int rows_ = 1;
  SIZE fixed_{0, 0};     // TCM_SETITEMSIZE: width of fixed-width tabs, height of all
  SIZE padding_{6, 3};   // TCM_SETPADDING: around each tab's label
};

}  // namespace qoplat::controls
