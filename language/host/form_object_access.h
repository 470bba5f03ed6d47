// What the form-object built-ins reach of the objects of a running form (or
// report): the view hands over its object operations behind this face, so
// the language needs nothing of the forms themselves. Every operation finds
// the object by its name and, when none has it, leaves the view's lookup
// message in the error state and answers 0 (empty text, null).
// Exercised by tests/language/builtins/builtin_form_objects_test.cpp.
#pragma once

#include "core/cstring.h"
#include "platform/wintypes.h"

class cImage;

class cFormObjects {
 public:
  virtual ~cFormObjects() = default;

  // Shown, hidden, enabled or disabled: 1 when the object was found.
  virtual int show(const char* name) = 0;
  virtual int hide(const char* name) = 0;
  virtual int enable(const char* name, int enable) = 0;
  virtual int isEnabled(const char* name) = 0;
  // The object's rectangle in the form; 0 when there is no such object.
  virtual int rect(const char* name, RECT& out) = 0;
  // Found and its hidden flag clear.
  virtual int isVisible(const char* name) = 0;
  virtual int moveTo(const char* name, int x, int y) = 0;
  virtual int setSize(const char* name, int width, int height) = 0;
  virtual int setDescription(const char* name, const char* text) = 0;
  // The focus is moved later; 1 tells that the object can take it.
  virtual int setFocus(const char* name) = 0;
  virtual int isFocused(const char* name) = 0;
  virtual int setTimer(const char* name, int period) = 0;
  virtual int killTimer(const char* name) = 0;
  virtual int reset(const char* name) = 0;
  virtual int getText(const char* name, cString& out) = 0;
  virtual int setText(const char* name, const char* text) = 0;
  // The free integer an object keeps.
  virtual int setValue(const char* name, int value) = 0;
  virtual int value(const char* name) = 0;
  // Colour kinds: 0 text, 1 fill, 2 border.
  virtual COLORREF color(const char* name, int which) = 0;
  virtual int setColor(const char* name, int which, COLORREF colour) = 0;
  // Picture boxes: a picture file (its name already resolved) or a picture.
  virtual int setImageFile(const char* name, const char* file) = 0;
  virtual int setImage(const char* name, const cImage& picture) = 0;
  // The text limit of the edit control of a variable box; nothing for any
  // other object.
  virtual void setMaxLength(const char* name, int length) = 0;
  // The range of a split bar; 0 for any other object.
  virtual int setSplitterRange(const char* name, int low, int high) = 0;
  // A form or report document shown inside the object, and what is done to
  // it.
  virtual int open(const char* name, const char* document) = 0;
  virtual int close(const char* name) = 0;
  virtual void command(const char* name, const char* text) = 0;
  virtual int print(const char* name, int how) = 0;
  virtual int printSetup(const char* name) = 0;
};
