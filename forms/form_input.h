// cFormInput: what the person does to the form's items: the mouse over
// and on them, the controls' notifications turned into item events, the
// item menu with its edit commands, and the item under a point, a window,
// a field or a control id.
// Exercised by tests/forms/form_item_menu_test.cpp.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class cFormView;
class cNoti;
class cUserItem;

class cFormInput {
 public:
  explicit cFormInput(cFormView& view) : view_(view) {}
  cFormInput(const cFormInput&) = delete;
  cFormInput& operator=(const cFormInput&) = delete;

  LRESULT onCtlColorEdit(HDC dc, HWND control);
  LRESULT onCtlColorListBox(HDC dc, HWND control);
  void onMeasureItem(int id, void* measure);
  void onDrawItem(int id, void* draw);
  void onLButtonDown(int x, int y);
  void onLButtonUp(int x, int y);
  void onMouseMove(int x, int y);
  LRESULT onControlDoubleClick(cUserItem* item, cNoti* noti);
  void onTextCommand(const cNoti* noti);
  LRESULT onLButtonDblClk(int x, int y);
  int shellItem(cUserItem* item, int verb, int showErrors);
  void onContextMenu(HWND window, int screenX, int screenY);
  void itemMenu(cUserItem* item, int screenX, int screenY);
  void onCommand(int id, int code, HWND control);
  void onCheckClicked(cUserItem* item);
  // A control's notification into the item's event.
  void onItemCommand(cUserItem* item, int code);
  // Commands 11 to 25 of the item menu.
  void onItemMenuCommand(int id);
  // The open dialog's file becomes the item's text ("서류명 찾기..").
  void chooseDocumentName(cUserItem* item);
  // The field's value as stored in the file put back into the record
  // buffer (*changed: other fields changed too); 0 on the new-record row.
  int restoreStoredValue(cUserItem* item, int* changed);
  // Whether the record holds a value of the item's field other than the
  // stored one (put there and not yet written).
  int fieldDiffersFromStored(cUserItem* item);
  void onCopy();
  void onCut();
  void onPaste();
  void onClear();
  void onSelectAll();
  void onUndo();
  LRESULT onDocNotify(WPARAM code, cNoti* noti);
  // The child whose window is the window or contains it.
  cUserItem* itemFromWindow(HWND window) const;
  // The first shown child whose rectangle holds the client point (plus
  // the scroll origin); withWindows counts children with windows too.
  cUserItem* itemFromPoint(int x, int y, int withWindows) const;
  cUserItem* itemFromField(int fieldNo) const;
  // The last base-table or sub-table child.
  cUserItem* gridItem() const;
  LRESULT sendToGrid(UINT message, WPARAM wParam, LPARAM lParam);
  // The root or child of that name; null with the error set.
  cUserItem* findObject(const char* name);
  // The child at index id - 100 of a control id, null outside the range.
  cUserItem* itemFromControlId(int id) const;
  void setHoverItem(cUserItem* item, int screenX, int screenY);

  cUserItem* hover = nullptr;    // under the mouse
  cUserItem* menuItem = nullptr;  // the item whose item menu opened last

 private:
  cFormView& view_;
};
