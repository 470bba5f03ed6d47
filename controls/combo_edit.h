// cComboEdit: a field with a drop-down list that is filled only when the
// user opens it: a text area (an editable cEdit, or a painted text), a
// button with the pop-up picture at the right edge, and a hidden cCombo as
// the list. Opening and choosing reach the parent as command messages, so
// the owner fills the list from a lookup table at that moment and takes the
// chosen value.
#pragma once

#include <cstdint>

#include "controls/button.h"
#include "controls/column_combo.h"
#include "controls/typed_edit.h"
#include "core/notification.h"
#include "shell/wnd.h"

// The style bit that makes the text editable.
enum : int32_t { kComboEditEditable = 0x2 };
// The command codes sent to the parent: open the list, an item was chosen.
enum : WORD { kComboEditOpen = 7, kComboEditChosen = 9 };
// The children's ids.
enum : uint16_t { kComboEditEditId = 1, kComboEditButtonId = 2, kComboEditListId = 3 };

class cComboEdit : public cWnd {
 public:
  cComboEdit(HWND parent, uint16_t id, int styleValue);
  ~cComboEdit() override;
  cComboEdit(const cComboEdit&) = delete;
  cComboEdit& operator=(const cComboEdit&) = delete;

  void setFocus() override;
  cString text() const override;
  // Through the edit; without one the text is kept, marked modified and
  // repainted.
  void setText(const char* newText) override;
  void setFont(HFONT newFont) override;
  void setFillColor(COLORREF color) override;
  void setTextColor(COLORREF color) override;

  cCombo* wndList() const { return list; }
  cEdit* editControl() const { return edit; }
  cButton* button() const { return popup; }
  int add(const char* itemText) { return list ? list->add(itemText) : -1; }
  void setModify(int flag);
  int modified() const;
  void selectAll();

  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void attach(HWND window) { hwnd = window; }
  // Makes the children once the window exists.
  void createChildren();

 private:
  void layout(int w, int h);
  void paint(HDC dc);
  void command(WORD code);
  LRESULT childNotified(WPARAM code, cNoti* noti);

  cEdit* edit = nullptr;
  cButton* popup = nullptr;
  cCombo* list = nullptr;
  int32_t modifiedFlag = 0;
  int32_t focusedFlag = 0;
  int32_t styleValue;
};

LRESULT CALLBACK qoComboEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
