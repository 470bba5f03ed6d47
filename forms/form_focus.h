// cFormFocus: which of the form's objects has the keys: the tab order
// forward and back, the objects that may take the focus, a refused value
// kept in its object, and the keys the view itself answers.
// Exercised by tests/forms/form_binding_test.cpp.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class cFormView;
class cUserItem;

class cFormFocus {
 public:
  explicit cFormFocus(cFormView& view) : view_(view) {}
  cFormFocus(const cFormFocus&) = delete;
  cFormFocus& operator=(const cFormFocus&) = delete;

  int canFocus(cUserItem* item, int mode);
  int focusItem(cUserItem* item, int selectText, int mode);
  // A refused value of the focused object: said once (the error state),
  // and the keys come back to the object (a click may have given them to
  // another window).
  void sayRefused();
  void keepFocusOnRefused();
  cUserItem* firstFocusable();
  cUserItem* lastFocusable();
  cUserItem* nextFocusable();
  cUserItem* prevFocusable();
  void focusFirst();
  void focusLast();
  void focusNext();
  void focusPrev();
  void selectItemText(cUserItem* item);
  void onKey(int virtualKey);
  int gridReady(cUserItem* item);
  void showFocusComment(cUserItem* item);
  bool tabStop(cUserItem* item);
  int focusedIndex() const;
  // Child-table, sub-table and base-table items embed a grid.
  static bool isGridKind(uint16_t itemKind);


 private:
  cFormView& view_;
};
