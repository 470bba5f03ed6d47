// cListbox: the run time's list box, a window of "qoCLISTBOXCLASS" (the
// system list box) whose items it draws itself in up to ten columns, each
// item's text holding the column texts separated by tabs; every item keeps
// a 32-bit value besides. It serves the list box objects of forms and the
// list box methods of the language. Keys other than the paging and up/down
// keys go to the parent, so a form can move between its fields.
#pragma once

#include <cstdint>

#include "controls/column_text.h"
#include "core/value_arrays.h"
#include "platform/window/owner_draw.h"
#include "shell/wnd.h"

// Style flags given at construction.
enum : int32_t {
  kListSorted = 0x1,
  kListExtendedSelection = 0x2,  // several items, with Shift and Ctrl
  kListMultipleSelection = 0x4,  // each click toggles; marked items show a tick
  kListSingleColumn = 0x8,
};

class cListbox : public cWnd {
 public:
  // Made visible at (-100, -100), 90 by 90. Border 1 is a thin frame; 2, 3
  // and 5 the sunken edge.
  cListbox(HWND parent, uint16_t id, int borderStyle, int styleFlags);
  ~cListbox() override;
  cListbox(const cListbox&) = delete;
  cListbox& operator=(const cListbox&) = delete;

  // The item height follows the font's text height.
  void setFont(HFONT newFont) override;

  int count() const;
  // The index as a signed 16-bit number, negative on failure.
  int add(const char* itemText);
  int insert(int index, const char* itemText);
  void remove(int index);
  void removeAll();
  void setContents(const cArrayStr& texts);
  int curIndex() const;
  int isSelected(int index) const;
  int selectedCount() const;
  int selectIndex(int index);
  void deselect(int index);
  int select(int start, const char* itemText);
  int selectExact(const char* itemText);
  int findFirst(int start, const char* itemText) const;
  int find(const char* itemText) const;
  int32_t value(int index) const;
  void setValue(int index, int32_t itemValue);
  cString text(int index) const;
  using cWnd::text;
  void setColumnWidth(int column, int width);
  void align(int column, int alignment);
  const cColumnSet& columnSet() const { return columns; }
  void setItemHeight(int index, int height);
  int itemHeight() const { return lineHeight; }
  int styleFlags() const { return listFlags; }

  int measureItem(MEASUREITEMSTRUCT* measure) const;
  int drawItem(const DRAWITEMSTRUCT* draw) const;

  static cListbox* of(HWND window);
  static int objectWord();
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT toSystem(UINT message, WPARAM wParam, LPARAM lParam) const;
  bool multi() const { return (listFlags & (kListExtendedSelection | kListMultipleSelection)) != 0; }
  bool ticks() const { return !(listFlags & kListExtendedSelection) && (listFlags & kListMultipleSelection); }

  int32_t lineHeight;
  cColumnSet columns;
  int32_t listFlags;
};

