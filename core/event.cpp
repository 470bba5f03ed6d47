/*
 * Implements the copying of event records and the translation of event codes into display names.
 * Construction and assignment carry code, texts, value and position from one record to another,
 * while the flag telling that a record must be freed is kept out of every copy. getEventName works
 * apart from the records and searches a fixed table.
 */
#include "core/event.h"

cEvent::cEvent() : eventCode(0), eventValue(0), posX(0), posY(0), deleteFlag(0) {}

cEvent::cEvent(int code, const char* name)
    : eventCode(code), objectName(name), eventValue(0), posX(0), posY(0), deleteFlag(0) {}

// The flag starts at 0 even when the source has 1: the copy is separate storage, and carrying the
// flag over would have it freed like the posted heap record.
cEvent::cEvent(const cEvent& other)
    : eventCode(other.eventCode),
      objectName(other.objectName),
      commandText(other.commandText),
      eventValue(other.eventValue),
      posX(other.posX),
      posY(other.posY),
      deleteFlag(0) {}

cEvent::~cEvent() = default;

cEvent& cEvent::operator=(const cEvent& other) {
  eventCode = other.eventCode;
  objectName = other.objectName;
  commandText = other.commandText;
  eventValue = other.eventValue;
  posX = other.posX;
  posY = other.posY;
  return *this;
}

namespace {

struct EventName {
  int16_t code;
  const char* name;
};

// A new event code needs a row here, or getEventName returns the empty text for it.
const EventName kEventNames[] = {
    {EVENT_OPEN, "서류 꺼낼 때"},
    {EVENT_CLOSE, "서류 닫을 때"},
    {EVENT_RECORDMOVED, "레코드 이동 후"},
    {EVENT_GOTFOCUS, "Focus를 받을 때"},
    {EVENT_LOSTFOCUS, "Focus를 잃을 때"},
    {EVENT_UPDATED, "내용 수정 후"},
    {EVENT_TIMER, "On Timer"},
    {EVENT_SELCHANGED, "On Selection Changed"},
    {EVENT_PARENTNOTIFY, "On Parent Notify"},
    {EVENT_COMMAND, "On Command"},
    {EVENT_MOVED, "On Moved"},
    {EVENT_CLICK, "Click했을 때"},
    {EVENT_DBLCLICK, "Double Click했을 때"},
    {EVENT_MOUSEENTER, "On Mouse Enter"},
    {EVENT_MOUSEEXIT, "On Mouse Exit"},
    {EVENT_RCLICK, "오른쪽 Button Click했을 때"},
    {EVENT_MOUSEDOWN, "On Mouse Down"},
    {EVENT_ENTER, "Enter키를 누르면"},
    {EVENT_KEYDOWN, "On Key Down"},
    {EVENT_SUBTABLEITEM, "SubTable 항목 수정후"},
    {EVENT_SUBTABLERECORD, "SubTable 레코드 수정/삭제/복구후"},
    {EVENT_MEDIAOPEN, "On Media Open"},
    {EVENT_MEDIAPAUSED, "On Media Paused"},
    {EVENT_MEDIAPLAYING, "On Media Playing"},
    {EVENT_MEDIASTOPPED, "On Media Stopped"},
    {EVENT_MONTHCHANGED, "월이 바뀌었을 때"},
    {EVENT_UPCLICK, "On Click Up Button"},
    {EVENT_DOWNCLICK, "On Click Down Button"},
    {EVENT_DROPDOWN, "On Drop Down"},
    {EVENT_CLOSEUP, "On Close Up"},
};

}  // namespace

extern "C" {

const char* getEventName(int code) {
  // Only the low 16 bits count, so 65636 (65536 + 100) finds the row of EVENT_OPEN.
  const int16_t wanted = static_cast<int16_t>(code);
  for (const EventName& entry : kEventNames) {
    if (entry.code == wanted) return entry.name;
  }
  return "";
}
}
