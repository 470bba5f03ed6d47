// What scripts do to a running form's objects by name: the focus, showing
// and hiding, timers, resetting an object to what is stored, and the
// toggle groups of buttons and radio buttons.
// Exercised by tests/forms/form_view_test.cpp.
#include <cstdint>
#include <cstring>
#include <string>

#include "controls/button.h"
#include "controls/check_box.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "forms/form_named_objects.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/window/window.h"
#include "storage/tables/table.h"

namespace {

// Reset kind that makes an embedded grid read its rows again.
constexpr WPARAM kGridResetRows = 8;

UINT_PTR timerId(const cUserItem* item) { return reinterpret_cast<UINT_PTR>(item); }

// Every other child of the root of the same kind in the item's group (its
// property text 1), unchecked.
template <class Uncheck>
void clearGroup(cUserItem* root, cUserItem* item, Uncheck uncheck) {
  if (!root || !item || item->source2().length() == 0)
    return;
  for (int i = 0; i < root->childCount(); ++i) {
    cUserItem* other = root->child(i);
    if (other != item && other->kind == item->kind && std::strcmp(other->source2(), item->source2()) == 0)
      uncheck(other);
  }
}

}  // namespace

int cFormNamedObjects::objSetFocus(const char* name) {
  cUserItem* item = view_.input.findObject(name);
  if (!item)
    return 0;
  if (!view_.focusOrder.canFocus(item, FOCUS_ASKED_TEXT)) {
    qoErrorSetMsg((std::string(kMsgFormObjectNotAccessibleHead) + name + kMsgFormObjectNotAccessibleTail).c_str());
    return 0;
  }
  PostMessageA(view_.hwnd, FORM_FOCUSITEM, 0, reinterpret_cast<LPARAM>(item));
  return 1;
}

int cFormNamedObjects::objKillTimer(const char* name) {
  cUserItem* item = view_.input.findObject(name);
  if (!item)
    return 0;
  for (int i = timers.count() - 1; i >= 0; --i) {
    if (timers.data(i) != item)
      continue;
    KillTimer(view_.hwnd, timerId(item));
    timers.remove(i);
  }
  return 1;
}

int cFormNamedObjects::objSetTimer(const char* name, long period) {
  if (!objKillTimer(name))
    return 0;
  cUserItem* item = view_.input.findObject(name);
  if (period > 0 && SetTimer(view_.hwnd, timerId(item), static_cast<UINT>(period), nullptr))
    timers.append(item);
  return 1;
}

int cFormNamedObjects::objReset(const char* name) {
  cUserItem* item = view_.input.findObject(name);
  if (!item)
    return 0;
  if (item->wndType() == ITEMWND_NONE && item->kind != ITEM_FIELD) {
    view_.surface.invalidateItem(item);
    return 1;
  }
  switch (item->kind) {
    case ITEM_FIELD: {
      if (!view_.table || item->fieldNo < 0)
        break;
      int changed = 0;
      view_.input.restoreStoredValue(item, &changed);
      view_.binding.refreshFieldItem(item);
      break;
    }
    case ITEM_CHILDTABLE: view_.binding.linkChildTable(item, 1); break;
    case ITEM_SUBTABLE:
    case ITEM_BASETABLE:
      if (item->window)
        SendMessageA(item->window, DOC_RESET, kGridResetRows, 0);
      break;
    case ITEM_COMBOOLD: view_.actionRunner.freeLookupTable(); break;
    default: break;
  }
  return 1;
}

void cFormNamedObjects::setCheckGroupButtons(cUserItem* item) {
  clearGroup(view_.root, item, [](cUserItem* other) {
    if (other->wndType() == ITEMWND_BUTTON)
      static_cast<cButton*>(other->control())->setCheck(0);
  });
}

void cFormNamedObjects::setCheckGroupRadios(cUserItem* item) {
  clearGroup(view_.root, item, [](cUserItem* other) {
    other->valueText = "";
    if (other->wndType() == ITEMWND_RADIO)
      static_cast<cCheckControl*>(other->control())->setCheck(0);
  });
}
