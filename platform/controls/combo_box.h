// One combo box: the selection field or edit, the button, and the list it
// owns (a "ComboLBox" list box: a pop-up window for the drop-down styles, a
// child for CBS_SIMPLE). The list keeps the items and the selection; the
// combo shows the selection, opens and closes the list and tells its parent.
// Exercised by tests/platform/combobox_test.cpp.
#pragma once

#include "platform/controls/combobox.h"
#include "platform/controls/listbox.h"
#include "platform/window/window.h"

namespace qoplat::controls {

// Child ids of the combo's parts.
constexpr int kListId = 1000;
constexpr int kEditId = 1001;

class ComboBox {
 public:
  ComboBox(HWND window, const CREATESTRUCTA& cs);
  static ComboBox* of(HWND window);

  // The window procedure's work (combobox_proc.cpp).
  LRESULT message(UINT msg, WPARAM wParam, LPARAM lParam);

  DWORD kind() const { return style & 3; }
  bool dropsDown() const { return kind() != CBS_SIMPLE; }
  bool ownerDraw() const { return style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }
  LRESULT toList(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const { return SendMessageA(list, msg, wParam, lParam); }
  int listSelection() const { return static_cast<int>(toList(LB_GETCURSEL)); }
  // The item the field shows: while the list is open the mouse moves the
  // list's highlight, and the field keeps what was last chosen.
  int shown() const { return dropped ? chosen : listSelection(); }
  void notify(int code);

  // Parts and layout (combobox_layout.cpp).
  int fieldItemHeight() const;
  int closedHeight() const { return fieldHeight + 6; }
  RECT buttonRect() const;
  RECT fieldRect() const;
  void layout();
  bool create(const CREATESTRUCTA& cs);

  // Opening and closing the list (combobox_dropdown.cpp).
  enum class Close { Accept, Cancel, Program };
  void showList();
  void closeList(Close how);
  RECT droppedRect() const;
  // The list's selection became the user's choice: the field or edit shows
  // it and the parent hears CBN_SELCHANGE.
  void choose();

  // The edit of the editable styles (combobox_edit.cpp).
  bool createEdit(HINSTANCE instance);
  void showChoiceInEdit();
  void editNotified(int code);

  // Keys and the mouse (combobox_input.cpp).
  bool keyDown(int vk, bool alt);
  void buttonDown(POINT p);

  // Painting (combobox_paint.cpp).
  void paint(HDC dc);

  HWND hwnd;
  HWND list;
  HWND edit;
  DWORD style;
  HFONT font;
  int fieldHeight = 0;     // the selection field's item height (CB_SETITEMHEIGHT -1)
  int droppedHeight = 0;   // the height the window was given: field and open list
  int droppedWidth = 0;    // CB_SETDROPPEDWIDTH; the combo's width when less
  bool dropped = false;
  bool extendedUi = false;
  bool focused = false;
  bool buttonHeld = false;  // the press that opened the list is still held
  bool sizing = false;
  bool listScrolling = false;  // the open list's scroll bar holds the mouse
  int chosen = -1;
  WNDPROC editProc = nullptr;  // the edit's own procedure, under the combo's
  bool settingEdit = false;    // the combo itself is changing the edit's text
  bool swallowChar = false;    // the character of a key the combo took
};

// The procedures of "combobox" and of "ComboLBox", the list it drops down.
LRESULT CALLBACK comboBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK comboListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace qoplat::controls
