// What the list and combo built-ins reach of a form object's control: the
// form view hands them the list box or combo box of the named object behind
// this face, so the language needs nothing of the controls themselves.
// Indexes are the control's, from 0; -1 is none.
// Exercised by tests/forms/form_list_methods_test.cpp.
#pragma once

#include <cstdint>

#include "core/cstring.h"

class cListAccess {
 public:
  virtual ~cListAccess() = default;

  virtual int count() = 0;
  // The new item's index; negative when the control refuses it.
  virtual int add(const char* text) = 0;
  virtual int insert(int index, const char* text) = 0;
  virtual void remove(int index) = 0;
  virtual void removeAll() = 0;
  // The current (list box) or selected (combo) item.
  virtual int current() = 0;
  virtual int selectedCount() = 0;
  virtual void select(int index) = 0;
  virtual void deselect(int index) = 0;
  virtual int isSelected(int index) = 0;
  // Selects the item of exactly that text (a combo also takes it as its
  // text); its index.
  virtual int selectText(const char* text) = 0;
  virtual int find(const char* text) = 0;
  virtual int findFirst(int start, const char* text) = 0;
  // The current item's text (list box), the combo's own text (combo).
  virtual cString currentText() = 0;
  virtual cString textOf(int index) = 0;
  virtual int32_t valueOf(int index) = 0;
  virtual void setValue(int index, int32_t value) = 0;
  virtual void setColumnWidth(int column, int width) = 0;
  virtual void align(int column, int alignment) = 0;
  virtual void setText(const char* text) = 0;
  virtual void setListWidth(int width) = 0;
};
