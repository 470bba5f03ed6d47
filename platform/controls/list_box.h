// One list box: its items, selection, view and input. The window procedure
// (listbox_proc.cpp) keeps the object in the window's extra bytes and hands
// it the messages; the combo box drives the one it drops down.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/listbox.h"
#include "platform/window/window.h"

namespace qoplat::controls {

struct ListItem {
  std::string text;       // lists with strings
  ULONG_PTR data = 0;     // LB_SETITEMDATA; owner-drawn lists without strings keep the item itself here
  int height = 0;         // LBS_OWNERDRAWVARIABLE
  bool selected = false;  // multiple and extended selection
};

class ListBox {
 public:
  ListBox(HWND window, const CREATESTRUCTA& cs);
  static ListBox* of(HWND window);

  // The window procedure's work (listbox_proc.cpp).
  LRESULT message(UINT msg, WPARAM wParam, LPARAM lParam);

  // Styles.
  bool ownerDraw() const { return style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }
  bool variable() const { return style & LBS_OWNERDRAWVARIABLE; }
  bool hasStrings() const { return !ownerDraw() || (style & LBS_HASSTRINGS); }
  bool extended() const { return style & LBS_EXTENDEDSEL; }
  bool multiple() const { return !extended() && (style & LBS_MULTIPLESEL); }
  bool multi() const { return style & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL); }
  bool noSel() const { return style & LBS_NOSEL; }
  int count() const { return static_cast<int>(items.size()); }
  bool valid(int index) const { return index >= 0 && index < count(); }

  // Items (listbox_items.cpp). Insertion answers the index, LB_ERR or LB_ERRSPACE.
  LRESULT insert(int index, LPARAM value);
  LRESULT add(LPARAM value);
  LRESULT remove(int index);
  void reset();
  void deleted(int index);  // WM_DELETEITEM for an item about to go
  // The first item after `start` (wrapping round to it) whose text begins with
  // `text` or, exact, equals it; -1 none.
  int find(int start, LPARAM value, bool exact) const;
  LRESULT getText(int index, char* out) const;
  LRESULT textLength(int index) const;
  std::string textOf(int index) const;

  // Selection (listbox_selection.cpp). The changes made here are the
  // program's; `changes` counts them so that a user action can tell whether
  // it changed anything.
  bool isSelected(int index) const;
  void setCurSel(int index);
  void setSelected(int index, bool on);
  void selectRange(int first, int last, bool on);
  void clearSelection();
  int selectedCount() const;
  void setCaret(int index);
  int caretItem() const;
  // A keyboard or type-ahead move to `index`, selecting as the style says.
  void moveTo(int index, bool shift, bool ctrl);
  // LBN_SELCHANGE when a user action changed the selection (`before` is the
  // count of changes when it began).
  void userChanged(unsigned before);
  void notify(int code);

  // The view (listbox_view.cpp).
  int itemHeightOf(int index) const;
  // The height of a line of text in the list's font: the font's height,
  // and in a combo's list a pixel of room above and below, so that its
  // Korean lines touch neither each other nor the border; in a face
  // without internal leading a row more above, so that its letters keep
  // off the focus rectangle.
  int textItemHeight() const;
  RECT itemRect(int index) const;
  int itemAt(POINT p, bool* outside) const;
  int fullRows() const;  // items wholly visible from the top item
  int clientHeight() const;
  int clientWidth() const;
  void setTop(int index);
  int maxTop() const;
  void ensureVisible(int index);
  void setHorizontalOffset(int pixels);
  void updateScrollBars();
  void invalidateItem(int index);
  void invalidateFrom(int index);
  void invalidateAll();
  void keepIntegralHeight();
  void measureFixed();
  void measureItem(int index);
  void fontChanged(HFONT newFont, bool repaint);
  void paint(HDC dc, const RECT& clip);
  void scroll(bool vertical, int code);

  // Input (listbox_input.cpp).
  void keyDown(int vk);
  void charTyped(unsigned char c);
  void buttonDown(POINT p, bool doubleClick, WPARAM keys);
  void mouseMove(POINT p);
  void dragTo(int index);  // the held mouse over an item
  void buttonUp();
  void autoScroll();
  void stopTracking();

  // Owner-draw messages go to the owner: the parent, or for a combo box's
  // list the combo's parent in the combo's name.
  HWND ownerWindow() const;
  HWND itemWindow() const { return combo ? combo : hwnd; }
  UINT controlType() const { return combo ? ODT_COMBOBOX : ODT_LISTBOX; }
  UINT controlId() const;

  HWND hwnd;
  HWND combo;  // the combo box this list belongs to, or null
  DWORD style;
  std::vector<ListItem> items;
  int top = 0;
  int caret = -1;
  int anchor = -1;
  int cur = -1;  // single selection
  unsigned changes = 0;
  int itemHeight = 0;
  int extent = 0;   // LB_SETHORIZONTALEXTENT
  int hOffset = 0;  // pixels scrolled to the left
  std::vector<INT> tabStops;  // pixels
  HFONT font;
  bool focused = false;
  bool redraw = true;
  bool wantsVBar = false, wantsHBar = false;
  bool sizing = false;
  bool barsChanging = false;

  // Type-ahead: what was typed lately, and a lead byte waiting for its trail.
  std::string typed;
  DWORD typedAt = 0;
  unsigned char lead = 0;

  // The mouse held down in the list.
  bool tracking = false;
  bool dragSelects = true;  // extended: what a drag does to the items it covers
  unsigned changesAtPress = 0;
  UINT_PTR scrollTimer = 0;
  // Held beyond the list, the mouse scrolls it one item per tick.
  static constexpr UINT_PTR kAutoScrollTimer = 0x4C42;
  static constexpr UINT kAutoScrollDelay = 50;
};

// The procedure of the "listbox" class; the combo box's list calls it for
// what it does not handle itself.
LRESULT CALLBACK listBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace qoplat::controls
