// The form object's twenty event slots: each binds an event code to one
// owned action. A code of 0 marks a free slot.
#include "forms/user_item.h"

#include "language/actions/action.h"

namespace {

// Two parallel arrays, codes and actions, share one slot index here. Lookups by code scan from
// slot 0 and stop at the first match, so an equal code in a later slot is not seen. Writing by
// code reuses the matching slot before it takes a free one, while writing by slot number stores
// the code without looking for duplicates. Actions are created on first use and released through
// delete_cAction.
bool isEmpty(const char* text) { return !text || !*text; }

}  // namespace

// No range check here: callers pass a slot they have tested or a loop index.
cAction* cUserItem::slotAction(int slot) {
  if (!eventActions_[slot]) eventActions_[slot] = new_cAction();
  return eventActions_[slot];
}

int cUserItem::hasEvent(int32_t code) const {
  for (int i = 0; i < kItemEventSlots; ++i) {
    // The first match decides: a bound code with no action, or with an action of type 0, counts as
    // no event.
    if (eventCodes_[i] == code) return eventActions_[i] && eventActions_[i]->type() != 0;
  }
  return 0;
}

int32_t cUserItem::eventNo(int slot) const {
  if (slot < 0 || slot >= kItemEventSlots) return 0;
  return eventCodes_[slot];
}

const cAction* cUserItem::eventActionAt(int slot) const {
  if (slot < 0 || slot >= kItemEventSlots) return nullptr;
  return eventActions_[slot];
}

void cUserItem::eventAction(int slot, cAction& out) const {
  const cAction* action = eventActionAt(slot);
  if (action)
    out = *action;
  else
    out.clear();
}

uint16_t cUserItem::findAction(int32_t code, cAction& out) const {
  out.clear();
  for (int i = 0; i < kItemEventSlots; ++i) {
    if (eventCodes_[i] != code) continue;
    if (eventActions_[i]) out = *eventActions_[i];
    break;
  }
  return out.type();
}

void cUserItem::eventSetAction(int32_t code, const char* actionName, const char* param) {
  if (code == 0) return;
  // Only an empty name together with an empty parameter means removal; a parameter on its own is
  // still stored.
  bool clearing = isEmpty(actionName) && isEmpty(param);
  for (int i = 0; i < kItemEventSlots; ++i) {
    if (eventCodes_[i] != code) continue;
    if (clearing) {
      if (eventActions_[i]) {
        delete_cAction(eventActions_[i]);
        eventActions_[i] = nullptr;
        // A zero code lets a later call take this slot again.
        eventCodes_[i] = 0;
      }
    } else {
      cAction* action = slotAction(i);
      action->setName(actionName ? actionName : "");
      action->setParam(param ? param : "");
    }
    return;
  }
  if (clearing) return;
  for (int i = 0; i < kItemEventSlots; ++i) {
    if (eventCodes_[i] != 0) continue;
    eventCodes_[i] = code;
    cAction* action = slotAction(i);
    action->setName(actionName ? actionName : "");
    action->setParam(param ? param : "");
    return;
  }
  // Every slot is taken: the request is dropped.
}

void cUserItem::eventSetAction(int32_t code, const cAction& action) { eventSetAction(code, action.name(), action.param()); }

void cUserItem::setEventSlot(int slot, int32_t code, const cAction* action) {
  if (slot < 0 || slot >= kItemEventSlots) return;
  eventCodes_[slot] = code;
  if (action) {
    *slotAction(slot) = *action;
  } else {
    delete_cAction(eventActions_[slot]);
    eventActions_[slot] = nullptr;
  }
}
