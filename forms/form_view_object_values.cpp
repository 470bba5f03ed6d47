// What scripts read and set of a running form's objects by name: enabled,
// focused, texts, descriptions, pictures, free values, check states,
// colours, commands, the controls behind list, combo, variable and split
// bar objects; and the warning when a form open twice is changed.
// Exercised by tests/forms/report_view_automation_test.cpp.
#include <string>

#include "controls/button.h"
#include "controls/check_box.h"
#include "controls/column_combo.h"
#include "controls/list_box.h"
#include "controls/splitter.h"
#include "controls/typed_edit.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/messages.h"
#include "core/notification.h"
#include "forms/form_binding_items.h"
#include "forms/form_named_objects.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/window/window.h"
#include "shell/dialog_runners.h"

// Each call finds its item anew through view_.input.findObject, and an unknown name ends it with
// 0, null or no effect. Texts and colours then take one of two paths: an item with a control
// passes them to that control, while a windowless item keeps them in its own members and is
// invalidated so that the form paints it again. Check states may live in both places, so the
// setter and itemIsChecked must agree on how they are stored. The free value stays on the item
// alone and changes nothing on screen.
int cFormNamedObjects::objIsEnabled(const char* name) {
  cUserItem* item = view_.input.findObject(name);
  return item && !item->isDisabled();
}

int cFormNamedObjects::objEnable(const char* name, int enable) {
  cUserItem* item = view_.input.findObject(name);
  if (!item) return 0;
  // The root item is left as it is, yet the call still gives 1, because the result tells only that
  // the name was found.
  if (item != view_.root) view_.actionRunner.enableItem(item, enable != 0);
  return 1;
}

int cFormNamedObjects::objIsFocused(const char* name) {
  cUserItem* item = view_.input.findObject(name);
  // Without the null test an unknown name would count as focused whenever the form has no focused
  // item, since both pointers would be null.
  return item && item == view_.focused;
}

// A result of 1 means that the object exists, not that it has a text: kinds not handled in the
// switch leave out empty.
int cFormNamedObjects::objGetText(const char* name, cString& out) {
  out = "";
  cUserItem* item = view_.input.findObject(name);
  if (!item) return 0;
  switch (item->wndType()) {
    case ITEMWND_NONE:
      if (item->kind == ITEM_LABEL || item->kind == ITEM_BARCODE) out = item->valueText;
      break;
    case ITEMWND_EDIT:
    case ITEMWND_CHECK:
    case ITEMWND_RADIO:
    case ITEMWND_BUTTON: out = itemWindowObject(item)->text(); break;
    default: break;
  }
  return 1;
}

int cFormNamedObjects::objSetText(const char* name, const char* text) {
  cUserItem* item = view_.input.findObject(name);
  if (!item) return 0;
  switch (item->wndType()) {
    case ITEMWND_NONE:
      if (item->kind == ITEM_LABEL || item->kind == ITEM_BARCODE) {
        // A null text is stored as an empty one. Labels and barcodes without a window are painted
        // from valueText, so the invalidation below is what makes the new text appear.
        item->valueText = text ? text : "";
        view_.surface.invalidateItem(item);
      }
      break;
    case ITEMWND_EDIT:
    case ITEMWND_CHECK:
    case ITEMWND_RADIO:
    case ITEMWND_COMBO:
    case ITEMWND_BUTTON: itemWindowObject(item)->setText(text ? text : ""); break;
    default: break;
  }
  return 1;
}

int cFormNamedObjects::objSetDescription(const char* name, const char* text) {
  cUserItem* item = view_.input.findObject(name);
  if (!item) return 0;
  item->description = text ? text : "";
  // The item keeps the description for every kind, but a button's control has its own comment,
  // which must be set as well. It is taken from the item, where null has already become an empty
  // text.
  if (item->wndType() == ITEMWND_BUTTON) static_cast<cButton*>(item->control())->setComment(item->description);
  return 1;
}

int cFormNamedObjects::objSetImage(const char* name, const cImage& picture) {
  cUserItem* item = view_.input.findObject(name);
  if (!item) return 0;
  // The kind is tested before anything is changed, so a wrong kind keeps its state and sets a
  // message that quotes the object's name.
  if (item->kind != ITEM_IMAGEBOX)
    return qoErrorSetMsg((std::string("'") + name + kMsgNotPictureBoxTail).c_str());
  item->setImage(picture);
  view_.surface.invalidateItem(item);
  return 1;
}

int cFormNamedObjects::objSetValue(const char* name, int value) {
  cUserItem* item = view_.input.findObject(name);
  if (!item) return 0;
  item->intValue = value;
  return 1;
}

// A 0 can be a stored 0 or an unknown name; the result alone does not tell which.
int cFormNamedObjects::objValue(const char* name) {
  cUserItem* item = view_.input.findObject(name);
  return item ? item->intValue : 0;
}

int cFormView::objIsChecked(const char* name) {
  cUserItem* item = input.findObject(name);
  return item ? objects.itemIsChecked(item) : 0;
}

int cFormNamedObjects::itemIsChecked(cUserItem* item) const {
  switch (item->kind) {
    case ITEM_BUTTON:
      // Only a button with ITEMF_STYLE2 can be checked. The wndType test guards the cast below, as
      // the control must really be a cButton.
      if (!item->hasFlag(ITEMF_STYLE2) || item->wndType() != ITEMWND_BUTTON) return 0;
      return static_cast<cButton*>(item->control())->isChecked();
    case ITEM_CHECKBOX:
    case ITEM_RADIO:
      if (item->wndType() == ITEMWND_CHECK || item->wndType() == ITEMWND_RADIO)
        return static_cast<cCheckControl*>(item->control())->isChecked();
      // Without a check or radio control, any text in valueText counts as checked. That matches
      // objSetCheck, which stores "*" for state 1 (length 1, checked) and "" for state 0 (length
      // 0, unchecked).
      return item->valueText.length() > 0;
    default: return 0;
  }
}

int cFormView::objSetCheck(const char* name, int state) {
  cUserItem* item = input.findObject(name);
  if (!item) return 0;
  switch (item->kind) {
    case ITEM_BUTTON:
      if (item->wndType() == ITEMWND_BUTTON) static_cast<cButton*>(item->control())->setCheck(state);
      if (item->hasFlag(ITEMF_STYLE2)) objects.setCheckGroupButtons(item);
      return 1;
    case ITEM_CHECKBOX:
      if (item->wndType() == ITEMWND_CHECK) static_cast<cCheckControl*>(item->control())->setCheck(state);
      // The text is written even when a control took the state, so the item still holds the right
      // answer if it is asked without its control.
      item->valueText = state ? "*" : "";
      return 1;
    case ITEM_RADIO:
      if (item->wndType() == ITEMWND_RADIO) static_cast<cCheckControl*>(item->control())->setCheck(state);
      item->valueText = state ? "*" : "";
      // Checking one radio unchecks the others of its group; unchecking one leaves the others
      // alone. An item with no group text clears nothing.
      if (state) objects.setCheckGroupRadios(item);
      return 1;
    default: return qoErrorSetMsg(kMsgSetCheckMeaningless);
  }
}

// The control's colour comes first and the item's own is used when there is no control. A 0 may
// mean black, an unknown name or a value of which other than 0, 1 or 2.
COLORREF cFormNamedObjects::objColor(const char* name, int which) {
  cUserItem* item = view_.input.findObject(name);
  if (!item) return 0;
  if (cWnd* control = itemWindowObject(item)) {
    if (which == 0) return control->textColor();
    if (which == 1) return control->fillColor();
    if (which == 2) return control->borderColor();
    return 0;
  }
  if (which == 0) return item->textColor;
  if (which == 1) return item->fillColor;
  if (which == 2) return item->borderColor;
  return 0;
}

int cFormNamedObjects::objSetColor(const char* name, int which, COLORREF colour) {
  cUserItem* item = view_.input.findObject(name);
  if (!item) return 0;
  if (!item->window) {
    if (which == 0) item->textColor = colour;
    else if (which == 1) item->fillColor = colour;
    else if (which == 2) item->borderColor = colour;
    else return 1;
    // Reached only when a colour was stored; another value of which has already returned 1 without
    // a repaint.
    view_.surface.invalidateItem(item);
    return 1;
  }
  cWnd* control = itemWindowObject(item);
  // A window without a control object has nowhere to put the colour, so this fails instead of
  // changing the item's own members.
  if (!control) return 0;
  if (which == 0) control->setTextColor(colour);
  else if (which == 1) control->setFillColor(colour);
  else if (which == 2) control->setBorderColor(colour);
  else return 1;
  // InvalidateRect reaches only the client area, so a new border colour is drawn through
  // drawBorder, while text and fill colours wait for the next paint.
  if (which == 2) control->drawBorder();
  else InvalidateRect(control->wnd(), nullptr, TRUE);
  return 1;
}

void cFormNamedObjects::objCommand(const char* name, const char* command) {
  cUserItem* item = view_.input.findObject(name);
  if (!item || !item->window) return;
  cEvent event(EVENT_COMMAND, "");
  event.setCommand(command);
  event.setValue(100);
  // The event lives on this stack frame. SendMessageA returns only after the window has handled
  // it, so the pointer stays valid; a posted message would arrive after the event is gone.
  SendMessageA(item->window, DOC_EVENT, 0, reinterpret_cast<LPARAM>(&event));
}

namespace {

void* controlOfKind(cUserItem* item, uint16_t kind) {
  // The result is an untyped pointer, so the kind test is what ties it to the control class the
  // caller expects. A missing item or another kind gives null.
  return item && item->kind == kind ? item->control() : nullptr;
}

}  // namespace

void* cFormNamedObjects::objEditControl(const char* name) { return controlOfKind(view_.input.findObject(name), ITEM_VAR); }
void* cFormNamedObjects::objListControl(const char* name) { return controlOfKind(view_.input.findObject(name), ITEM_LISTBOX); }
void* cFormNamedObjects::objComboControl(const char* name) { return controlOfKind(view_.input.findObject(name), ITEM_COMBOBOX); }
void* cFormNamedObjects::objSplitterControl(const char* name) { return controlOfKind(view_.input.findObject(name), ITEM_SPLITTER); }
void* cFormNamedObjects::objMediaControl(const char* name) { return controlOfKind(view_.input.findObject(name), ITEM_MEDIA); }
void* cFormNamedObjects::objChartControl(const char* name) { return controlOfKind(view_.input.findObject(name), ITEM_CHART); }
void* cFormNamedObjects::objCalendarControl(const char* name) {
  return controlOfKind(view_.input.findObject(name), ITEM_CALENDAR);
}

void cFormNamedObjects::warnDoubleOpen() {
  cNoti noti;
  // A count of 1 passes silently; from 2 on the message is set and shown at once. Nothing here
  // remembers an earlier warning, so each call from markModified can show it again.
  if (noti.queryFileOpenCount(view_.hwnd) <= 1) return;
  qoErrorSetMsg(kMsgDoubleOpenWarning);
  qoErrorShow(view_.hwnd);
}
