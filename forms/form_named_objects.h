// cFormNamedObjects: the form's objects as the running code reaches them by
// name: their texts, values, colours, checks and controls, showing, hiding,
// moving and sizing them, documents opened inside them, their timers, and
// resetting one to what is stored.
// Exercised by tests/forms/form_object_builtins_test.cpp.
// Exercised by tests/forms/form_object_operations_test.cpp.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/linked_list.h"
#include "platform/wintypes.h"

class cFormView;
class cImage;
class cUserItem;

class cFormNamedObjects {
 public:
  explicit cFormNamedObjects(cFormView& view) : view_(view) {}
  cFormNamedObjects(const cFormNamedObjects&) = delete;
  cFormNamedObjects& operator=(const cFormNamedObjects&) = delete;

  // The object moved or sized to r, hidden and shown around the change
  // when visible; the root only takes the rectangle.
  int replaceItem(cUserItem* item, const RECT& r);
  int objSetFocus(const char* name);
  int objIsEnabled(const char* name);
  int objEnable(const char* name, int enable);
  int objIsFocused(const char* name);
  int objGetText(const char* name, cString& out);
  int objSetText(const char* name, const char* text);
  int objSetDescription(const char* name, const char* text);
  int objSetImage(const char* name, const cImage& picture);
  int objSetValue(const char* name, int value);
  int objValue(const char* name);
  // Whether a two-state button, check box or radio button is checked: its
  // live control's state, else the value it keeps.
  int itemIsChecked(cUserItem* item) const;
  COLORREF objColor(const char* name, int which);
  int objSetColor(const char* name, int which, COLORREF colour);
  void objCommand(const char* name, const char* command);
  // The control of an object of the right kind (variable box, list box,
  // combo box, split bar, media player, chart), else null.
  void* objEditControl(const char* name);
  void* objListControl(const char* name);
  void* objComboControl(const char* name);
  void* objSplitterControl(const char* name);
  void* objMediaControl(const char* name);
  void* objChartControl(const char* name);
  void* objCalendarControl(const char* name);
  // Shown when the form's document is open in another window too.
  void warnDoubleOpen();
  int objShow(const char* name);
  int objHide(const char* name);
  // Show or hide one object (the root answers 1 and stays); a null one
  // fails with "Object not specified.".
  int showItem(cUserItem* item);
  int hideItem(cUserItem* item);
  // The object's left-top corner to (x, y), fired as a move; the root
  // stays (0).
  int objMoveTo(const char* name, int x, int y);
  // The object's right and bottom to left + width and top + height.
  int objSetSize(const char* name, int width, int height);
  // A picture box shows the picture file (found beside the base table);
  // 0 with the loader's message when it does not load.
  int objSetImageFile(const char* name, const char* fileName);
  // A form or report document shown inside the object, working on its own
  // base table; 0 for any other kind of document, without a message.
  int objOpen(const char* name, const char* document);
  // The document inside the object closed with its table; 1 also when the
  // object or the document is not there.
  int objClose(const char* name);
  int closeItemDocument(cUserItem* item);
  // Asks the object's window whether it may close and closes it; 0 when
  // it refuses.
  int closeItemWindow(cUserItem* item);
  // Printing and print set-up of the document inside the object; 1 when
  // there is none.
  int objPrint(const char* name, int how);
  int objPrintSetup(const char* name);
  int objReset(const char* name);
  int objSetTimer(const char* name, long period);
  int objKillTimer(const char* name);
  void setCheckGroupRadios(cUserItem* item);
  void setCheckGroupButtons(cUserItem* item);

  cLL timers;                     // timer ids started for items

 private:
  cFormView& view_;
};
