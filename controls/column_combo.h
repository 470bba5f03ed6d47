// cCombo: the run time's drop-down list, a window of "qoCOMBOBOXCLASS" (the
// system combo box, always owner-drawn with fixed item heights and string
// items). An item's text holds up to ten column texts separated by tabs,
// drawn side by side in columns of set widths and alignments, which is how
// lookup lists show several fields of a record. While its list is closed it
// hands the navigation keys to its parent, so forms and the grid can move
// between fields; Tab, Left and Right always go there.
#pragma once

#include <cstdint>

#include "controls/column_text.h"
#include "core/value_arrays.h"
#include "platform/window/owner_draw.h"
#include "shell/wnd.h"

// Construction flags.
enum : int32_t { kComboSorted = 0x1, kComboEditable = 0x2, kComboSingleColumn = 0x4 };

class cCombo : public cWnd {
 public:
  // Made as a hidden child at (-100, -100), 90 by 90: the owner places and
  // shows it.
  cCombo(HWND parent, uint16_t id, int flags);
  ~cCombo() override;
  cCombo(const cCombo&) = delete;
  cCombo& operator=(const cCombo&) = delete;

  // The text typed into an editable combo, else the chosen item's text.
  cString text() const override;
  // Sets the window text (a drop-down list selects the item of that text),
  // then keeps what is shown as the text isModified compares with.
  void setText(const char* newText) override;
  // The item height follows the font's line height.
  void setFont(HFONT newFont) override;

  int count() const;
  int curSel() const;
  void select(int index);
  // Select the first item after `start` that begins with (or is exactly)
  // the text; the index, or -1 (the exact one then clears the selection).
  int selectText(int start, const char* itemText);
  int selectTextExact(int start, const char* itemText);
  int find(int start, const char* itemText) const;
  int findFirst(int start, const char* itemText) const;
  int32_t valueOf(int index) const;
  void setValue(int index, int32_t value);
  // The index as a signed 16-bit number, negative when the list is full.
  int add(const char* itemText);
  int insert(int index, const char* itemText);
  void remove(int index);
  void removeAll();
  void setContents(const cArrayStr& texts);
  cString textOf(int index) const;
  int isModified() const;
  void clearModify();
  void showDropDown();
  void hideDropDown();
  int isDropped() const;
  void setColumnWidth(int column, int pixels);
  void align(int column, int alignment);
  const cColumnSet& columnSet() const { return columns; }
  // -1 the selection field, 0 the list's items.
  void setItemHeight(int which, int height);
  int itemHeight() const { return lineHeight; }
  void setDroppedWidth(int pixels);
  HWND editWnd() const { return edit; }

  // The owner-draw handlers; the parent forwards its owner-draw messages for
  // the combo's id (see controls/owner_draw.h).
  int measureItem(MEASUREITEMSTRUCT* measure) const;
  int drawItem(const DRAWITEMSTRUCT* draw) const;

  // The object of a window of the class, or null.
  static cCombo* of(HWND window);
  static int objectWord();
  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK editChildProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onKeyDown(WPARAM key, LPARAM lParam);
  LRESULT editMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT toSystem(UINT message, WPARAM wParam, LPARAM lParam) const;
  void subclassEdit();

  int32_t lineHeight;
  cColumnSet columns;
  int32_t comboFlags;
  HWND edit = nullptr;
  cString kept;
};

// Where the system combo box keeps its own words ends and the object's
// begins; shared by the combos built on the system class.
const char* columnComboClassName();
