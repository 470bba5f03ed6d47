// Events of a running form: an object's event runs the action bound to its
// slot; an event the object does not handle and that concerns the whole
// form (focus, updates, moves, clicks, the mouse) goes to the background
// object's "On Parent Notify" action. Failures are kept and shown once the
// message being handled is done. What an action reports (records changed,
// go to a record) is applied here too.
#include <cstring>

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/notification.h"
#include "forms/form_actions.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "language/actions/action.h"
#include "language/variables/variables.h"

namespace {

// The codes that reach the background object when their own object has no
// action for them.
bool passesToRoot(uint16_t code) {
  switch (code) {
    case EVENT_GOTFOCUS:
    case EVENT_LOSTFOCUS:
    case EVENT_UPDATED:
    case EVENT_MOVED:
    case EVENT_CLICK:
    case EVENT_MOUSEENTER:
    case EVENT_MOUSEEXIT:
    case EVENT_MOUSEDOWN: return true;
    default: return false;
  }
}

}  // namespace

void cFormActions::fireEvent(cUserItem* item, uint16_t code) {
  if (!item) return;
  cEvent event(code, item->getName());
  if (code == EVENT_MOVED) event.setPos(item->GetX(), item->GetY());
  fireItemEvent(item, code, &event);
}

void cFormActions::fireItemEvent(cUserItem* item, uint16_t code, cEvent* event) {
  if (!item || view_.closing || view_.eventRunning) return;
  // A timer's action that takes long lets no other event in, and a timer
  // never interrupts another action: its tick is simply dropped.
  if (code == EVENT_TIMER) {
    if (view_.actionsRunning > 0) return;
    view_.eventRunning = 1;
  }
  cAction action;
  if (item->findAction(code, action)) {
    runEventAction(action, event, code);
  } else if (item != view_.root && passesToRoot(code) && view_.root && view_.root->findAction(EVENT_PARENTNOTIFY, action)) {
    runEventAction(action, event, EVENT_PARENTNOTIFY);
  }
  if (code == EVENT_TIMER) view_.eventRunning = 0;
  if (code == EVENT_CLOSE) {
    view_.closing = 1;
    view_.binding.saveRecord();
  }
}

void cFormActions::runEventAction(cAction& action, cEvent* event, uint16_t taskCode) {
  qoErrorClear();
  if (run_action(&action, event, 0, 0)) return;
  qoErrorSetTask(getEventName(taskCode));
  view_.deferError();
}

void cFormActions::applyActionResult(uint32_t resultFlags, int32_t row) {
  if (resultFlags & (ACTRESULT_RECORDS | ACTRESULT_ORDER)) {
    // The records are read again where the user was, unless their order
    // changed: a position then names another record, so the form shows
    // the first of the new order, as a grid does after a sort.
    const long at = (resultFlags & ACTRESULT_ORDER) ? 0 : view_.curRno();
    SendMessageA(view_.hwnd, DOC_RESET, 0, at);
    if (resultFlags & ACTRESULT_RECORDS) cNoti().send(view_.hwnd, NOTI_ENTRIES);
  } else if (resultFlags & ACTRESULT_ROW) {
    SendMessageA(view_.hwnd, DOC_MOVERECORD, 0, row);
  }
}

cVar* findVarByName(cVarList* list, const char* name, int* index) {
  if (index) *index = -1;
  if (!list || !name) return nullptr;
  for (int i = 0; i < list->count(); ++i) {
    cVar* var = list->get(i);
    const char* own = var->name();
    if (own && std::strcmp(own, name) == 0) {
      if (index) *index = i;
      return var;
    }
  }
  return nullptr;
}
