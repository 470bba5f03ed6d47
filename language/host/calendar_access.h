// What the calendar built-ins reach of a form's calendar object: the form
// view hands them the named object's calendar behind this face. Dates are
// YYYYMMDD numbers, colours RGB values.
// Exercised by tests/forms/form_calendar_methods_test.cpp.
#pragma once

#include <cstdint>

class cCalendarAccess {
 public:
  virtual ~cCalendarAccess() = default;

  virtual long date() = 0;
  virtual long startDate() = 0;
  virtual long endDate() = 0;
  virtual void setDate(long day) = 0;
  // Only the shown days take marks, texts and colours; the others are 0.
  virtual int isChecked(long day) = 0;
  virtual void setCheck(long day, int state) = 0;
  virtual void clearCheck() = 0;
  virtual void setText(long day, const char* text) = 0;
  virtual void clearText() = 0;
  virtual void setDateColor(long day, uint32_t colour) = 0;
  virtual void setDateTextColor(long day, uint32_t colour) = 0;
  virtual void setDateBackColor(long day, uint32_t colour) = 0;
};
