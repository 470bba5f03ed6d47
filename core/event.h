// cEvent: one event of a form object or of a document (its code, the name
// of the object it concerns, a command text, a value and a position). It
// travels in the lParam of DOC_EVENT; a record that was posted lives on the
// heap (needDelete 1) and the top window frees it once it has copied it.
// The codes sit here because the procedure language knows some of them.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/memory.h"

enum : int32_t {
  EVENT_OPEN = 100,
  EVENT_CLOSE = 101,
  EVENT_RECORDMOVED = 102,
  EVENT_GOTFOCUS = 103,
  EVENT_LOSTFOCUS = 104,
  EVENT_UPDATED = 105,
  EVENT_TIMER = 106,
  EVENT_SELCHANGED = 107,
  EVENT_PARENTNOTIFY = 108,
  EVENT_COMMAND = 109,
  EVENT_MOVED = 110,
  EVENT_CLICK = 200,
  EVENT_DBLCLICK = 201,
  EVENT_MOUSEENTER = 202,
  EVENT_MOUSEEXIT = 203,
  EVENT_RCLICK = 204,
  EVENT_MOUSEDOWN = 205,
  EVENT_ENTER = 300,
  EVENT_KEYDOWN = 301,
  EVENT_SUBTABLEITEM = 400,
  EVENT_SUBTABLERECORD = 401,
  EVENT_MEDIAOPEN = 500,
  EVENT_MEDIAPAUSED = 501,
  EVENT_MEDIAPLAYING = 502,
  EVENT_MEDIASTOPPED = 503,
  EVENT_MONTHCHANGED = 600,
  EVENT_UPCLICK = 650,
  EVENT_DOWNCLICK = 651,
  EVENT_DROPDOWN = 700,
  EVENT_CLOSEUP = 701,
};

// Where the command of an EVENT_COMMAND came from (its value).
enum : int32_t {
  COMMAND_FROM_MENU = 0,
  COMMAND_FROM_DDECOMMAND = 1,
  COMMAND_FROM_DDEREQUEST = 2,
  COMMAND_FROM_OTHERS = 100,
};

class cEvent : public cBase {
 public:
  cEvent();
  cEvent(int code, const char* objectName);
  cEvent(const cEvent& other);
  ~cEvent();
  // Copies code, texts, value and position; needDelete stays this record's.
  cEvent& operator=(const cEvent& other);

  void setEvent(int code) { eventCode = code; }
  int event() const { return eventCode; }
  void setObjName(const char* name) { objectName = name; }
  const cString& objName() const { return objectName; }
  void setCommand(const char* text) { commandText = text; }
  const cString& command() const { return commandText; }
  void setValue(int newValue) { eventValue = newValue; }
  int value() const { return eventValue; }
  void setPos(int atX, int atY) {
    posX = atX;
    posY = atY;
  }
  int x() const { return posX; }
  int y() const { return posY; }
  void setDelete(int flag) { deleteFlag = flag; }
  int needDelete() const { return deleteFlag; }

 private:
  int32_t eventCode;
  cString objectName;
  cString commandText;
  int32_t eventValue;
  int32_t posX;
  int32_t posY;
  int32_t deleteFlag;
};

extern "C" {
// The display name of an event code (compared as a 16-bit value); the
// empty text for a code that is no event.
const char* getEventName(int code);
}
