// The live controls of a running form's items: which control each kind of
// item gets, the creators of the controls the run time has, and their
// destruction. Items without a control are painted by the view.
// Exercised by tests/forms/form_view_test.cpp.
#include <string>

#include "controls/button.h"
#include "controls/edit_masks.h"
#include "controls/typed_edit.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "forms/form_binding_items.h"
#include "forms/form_controls.h"
#include "forms/form_header.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/window/window.h"
#include "shell/font_functions.h"
#include "storage/tables/field.h"
#include "storage/tables/table.h"

namespace {

// Places a control's window on the item's rectangle (scroll origin
// subtracted), the height grown by extraHeight.
void placeOnItem(HWND window, const cUserItem& item, int originX, int originY, int extraHeight = 0) {
  MoveWindow(window, item.rect.left - originX, item.rect.top - originY, item.rect.right - item.rect.left + 1,
             item.rect.bottom - item.rect.top + 1 + extraHeight, TRUE);
}

}  // namespace

// The text limit createEdit sets for a bound field. Only strings follow the field's width: a
// string field 30 wide gives 30, while a date gives 10 whatever its width. Types not listed give
// 0, the same value createEdit passes for items that are not fields.
int fieldTextLimit(int fieldType, int fieldWidth) {
  switch (fieldType) {
    case TYPE_STR: return fieldWidth;
    case TYPE_INT: return 13;
    case TYPE_DOUBLE: return 20;
    case TYPE_DATE: return 10;
    case TYPE_TIME: return 8;
    case TYPE_BOOL: return 1;
    case TYPE_BIGINT: return 20;
    default: return 0;
  }
}

// Returns 1 even when the form has no root or a creator fails; the results of the creators matter
// here only where a value is shown afterwards.
int cFormControls::createControls(int firstStart) {
  if (!view_.root)
    return 1;
  for (int i = 0; i < view_.root->childCount(); ++i) {
    cUserItem* item = view_.root->child(i);
    // The id is the child's index plus a fixed base, so it changes when the order of the root's
    // children changes.
    const int id = kFormControlIdFirst + i;
    // An item reaching past the root's right or bottom edge is only marked here; its control is
    // still created.
    if (item->rect.right > view_.root->rect.right || item->rect.bottom > view_.root->rect.bottom)
      item->outsideRoot = 1;
    // The font has to be set before the switch, because the creators pass item->font() on to the
    // control.
    item->applyFont(&view_.fonts);
    // The creators set the type again once a control has come up, so a kind that gets none stays
    // at ITEMWND_NONE.
    item->setWndType(ITEMWND_NONE);
    switch (item->kind) {
      case ITEM_FIELD: createFieldControl(item, id); break;
      case ITEM_BUTTON: createButton(item, id); break;
      case ITEM_CHILDTABLE:
      case ITEM_SUBTABLE:
      case ITEM_BASETABLE: createEmbeddedView(item, id); break;
      case ITEM_IMAGEBOX:
        if (item->contentState == CONTENT_FILE)
          item->setImage(static_cast<const char*>(view_.docRelativePath(item->source)));
        break;
      case ITEM_VAR:
        item->valueText = "";
        // A transparent object gets no edit, and the value is shown only once an edit exists to
        // take it.
        if (!item->hasFlag(ITEMF_TRANSPARENT) && createEdit(item, id))
          view_.binding.showItemValue(item);
        break;
      case ITEM_BARCODE: item->valueText = ""; break;
      case ITEM_CHECKBOX: createCheckbox(item, id); break;
      case ITEM_COMBOOLD: createComboEdit(item, id); break;
      case ITEM_RADIO: createRadio(item, id); break;
      case ITEM_LISTBOX: createListbox(item, id); break;
      case ITEM_COMBOBOX: createCombo(item, id); break;
      case ITEM_UPDOWN: createUpdown(item, id); break;
      case ITEM_SPLITTER: createSplitter(item, id); break;
      case ITEM_MEDIA: createMedia(item, id); break;
      case ITEM_WORD:
        if (createWord(item, id))
          view_.binding.showItemValue(item);
        break;
      case ITEM_CALENDAR: createCalendar(item, id); break;
      case ITEM_CHART:
        // Later calls pass 0 and leave the chart as it stands instead of initialising it again.
        if (firstStart)
          item->initChart();
        break;
      default: break;
    }
    // This has to follow the creators, since several of them, createButton for one, end by showing
    // the control.
    if (item->window && item->hasFlag(ITEMF_HIDDEN))
      ShowWindow(item->window, SW_HIDE);
  }
  return 1;
}

// Binds the item to a column by name and then picks the control by the column's type. Without a
// table or a matching column, fieldNo is negative, the error is deferred and no control is made.
void cFormControls::createFieldControl(cUserItem* item, int id) {
  if (!view_.table) {
    item->fieldNo = -1;
    qoErrorSetMsg(kMsgFormNoBaseTable);
    view_.deferError();
    return;
  }
  // The saved source wins over the current one whenever it is not empty.
  const char* name = item->saved.source.length() ? static_cast<const char*>(item->saved.source)
                                                 : static_cast<const char*>(item->source);
  item->fieldNo = view_.table->fldNo(name);
  if (item->fieldNo < 0) {
    qoErrorSetMsg((std::string("'") + name + kMsgFormFieldUnknownTail).c_str());
    view_.deferError();
    return;
  }
  // The item leaves with a valid fieldNo but no control, so it is bound and painted only.
  if (item->hasFlag(ITEMF_TRANSPARENT))
    return;
  const uint16_t type = view_.table->fldType(item->fieldNo);
  if (type == TYPE_IMAGE)
    createImageWnd(item, id);
  else if (type == TYPE_TEXT)
    createWord(item, id);
  else
    createEdit(item, id);
}

// Returns 0 with the item left without a control when the window does not come up. For a field
// item, fieldNo must already be valid, as createFieldControl ensures, because type, format and
// limit are read through it.
int cFormControls::createEdit(cUserItem* item, int id) {
  destroyItemControl(item);
  const bool multiLine = item->kind == ITEM_VAR && item->hasFlag(ITEMF_MULTILINE);
  uint32_t style = 0;
  if (item->hasFlag(ITEMF_PASSWORD))
    style |= EDIT_PASSWORD;
  if (item->textLayout & ITEMTEXT_RIGHT)
    style |= EDIT_RIGHT;
  if (item->textLayout & ITEMTEXT_CENTRE)
    style |= EDIT_CENTER;
  // Both branches set EDIT_MULTILINE. The single-line case differs by scrolling sideways instead
  // of down, and by the notify keys set further on.
  if (multiLine)
    style |= EDIT_MULTILINE | EDIT_VSCROLL | EDIT_AUTOVSCROLL;
  else
    style |= EDIT_MULTILINE | EDIT_AUTOHSCROLL;
  if (!multiLine && (item->textLayout & ITEMTEXT_MIDDLE))
    style |= EDIT_VCENTER;
  auto* edit = new cEdit(view_.hwnd, static_cast<uint16_t>(id), item->borderStyle, style);
  if (!edit->wnd()) {
    delete edit;
    return 0;
  }
  // The type must match the class handed to ownControl, because itemWindowObject picks its cast by
  // it.
  item->setWndType(ITEMWND_EDIT);
  item->ownControl(edit);
  item->window = edit->wnd();
  edit->setFont(item->font());
  placeOnItem(edit->wnd(), *item, view_.scrollX, view_.scrollY);
  edit->setFillColor(item->fillColor);
  edit->setTextColor(item->textColor);
  edit->setBorderColor(item->borderColor);
  if (item->kind == ITEM_FIELD) {
    edit->setDataType(view_.table->fldType(item->fieldNo));
    edit->setDataFormat(view_.table->fldFormat(item->fieldNo));
    // A null field counts as width 0, which for a string column gives a limit of 0.
    const cFld* field = view_.table->getFld(item->fieldNo);
    edit->setTextLimit(fieldTextLimit(view_.table->fldType(item->fieldNo), field ? field->width : 0));
  } else {
    edit->setDataType(item->dataType);
    edit->setDataFormat(item->displayFormat);
    edit->setTextLimit(0);
  }
  // Enter and Tab are registered as notify keys only for single-line edits.
  if (!multiLine) {
    edit->setNotifyKey(VK_RETURN);
    edit->setNotifyKey(VK_TAB);
  }
  // A disabled item's edit is made read-only rather than disabled, unlike the button below.
  if (item->isDisabled())
    edit->setReadOnlyEx(1);
  return 1;
}

int cFormControls::createButton(cUserItem* item, int id) {
  destroyItemControl(item);
  // ITEMF_STYLE1 wins when both style flags are set. A two-state button latches only if the item
  // has a second source text.
  int style = 0;
  if (item->hasFlag(ITEMF_STYLE1))
    style = kButtonAutoRepeat;
  else if (item->hasFlag(ITEMF_STYLE2))
    style = item->source2().length() ? (kButtonTwoState | kButtonLatching) : kButtonTwoState;
  auto* button = new cButton(view_.hwnd, static_cast<unsigned short>(id), item->borderStyle, style);
  if (!button->wnd()) {
    delete button;
    return 0;
  }
  item->setWndType(ITEMWND_BUTTON);
  item->ownControl(button);
  item->window = button->wnd();
  button->setFont(item->font());
  button->setFillColor(item->fillColor);
  button->setTextColor(item->textColor);
  button->setText(item->caption);
  if (!item->image().isEmpty())
    button->setImage(item->image());
  button->setComment(item->description);
  // No 1 is added to width and height here, unlike in placeOnItem: an item from left 10 to right
  // 109 gets a button 99 wide, but an edit 100 wide.
  MoveWindow(button->wnd(), item->rect.left - view_.scrollX, item->rect.top - view_.scrollY, item->rect.right - item->rect.left,
             item->rect.bottom - item->rect.top, TRUE);
  if (item->isDisabled())
    button->disable();
  button->setFocusable(!item->hasFlag(ITEMF_NOTABSTOP));
  button->show();
  return 1;
}

// Safe to repeat on the same item, and the creators call it first so that a rebuilt control
// replaces the old one. Which path is taken depends on whether the item owns a control object or
// only a window.
void cFormControls::destroyItemControl(cUserItem* item) {
  if (!item)
    return;
  // A live control goes with its object, which the item owns (deleteClass
  // frees it); embedded views and other windows go with their windows.
  if (!item->control()) {
    if (item->wndType() == ITEMWND_VIEW || item->wndType() == ITEMWND_DOCUMENT)
      destroyEmbeddedView(item);
    else if (item->window && IsWindow(item->window))
      DestroyWindow(item->window);
  }
  item->deleteClass();
  // Window and type are cleared together, so later code does not take the old handle for a live
  // control.
  item->window = nullptr;
  item->setWndType(ITEMWND_NONE);
}

void cFormControls::destroyControls() {
  if (!view_.root)
    return;
  for (int i = view_.root->childCount() - 1; i >= 0; --i) destroyItemControl(view_.root->child(i));
  // No item has a live control any more, so none may stay recorded as the focused one.
  view_.focused = nullptr;
}

void cFormControls::destroyControlsForSheets() {
  if (!view_.root)
    return;
  for (int i = view_.root->childCount() - 1; i >= 0; --i) {
    cUserItem* item = view_.root->child(i);
    const int kept = item->wndType();
    // A grid, check box or radio button that never got a window goes the other way, as there is
    // nothing to hide. The hidden ones keep their window, type and control object.
    if (item->window && (kept == ITEMWND_VIEW || kept == ITEMWND_CHECK || kept == ITEMWND_RADIO))
      ShowWindow(item->window, SW_HIDE);
    else
      destroyItemControl(item);
  }
  view_.focused = nullptr;
}
