// What the user typed into the focused object goes into the record buffer
// (a field) or into the object's own value (a variable box) when the focus
// leaves it or the record is written; showing a value puts it back into
// the object's control.
// Exercised by tests/forms/form_binding_test.cpp.
#include <cstring>

#include "controls/check_box.h"
#include "controls/column_combo.h"
#include "controls/combo_edit.h"
#include "controls/word_view.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/notification.h"
#include "core/value_text.h"
#include "core/value_type.h"
#include "forms/form_binding.h"
#include "forms/form_binding_items.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "services/wait_cursor.h"
#include "storage/tables/blob_values.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"

cEdit* itemEdit(const cUserItem* item) {
  return item->wndType() == ITEMWND_EDIT && item->window ? editOf(item->window) : nullptr;
}

void putEditText(cEdit* edit, const char* text) {
  edit->setText(text);
  edit->setModify(0);
}

void cFormBinding::showItemValue(cUserItem* item) {
  if (!item->window) return;
  if (item->wndType() == ITEMWND_WORD) {
    view_.fillWordFromItem(static_cast<cWord*>(item->control()), item);
    return;
  }
  switch (item->type()) {
    case ITEM_FIELD:
    case ITEM_VAR:
      if (cEdit* edit = itemEdit(item)) putEditText(edit, item->valueText);
      else if (item->wndType() == ITEMWND_IMAGE) view_.itemControls.showItemPicture(item);
      break;
    case ITEM_CHILDTABLE: linkChildTable(item, 1); break;
    case ITEM_CHECKBOX:
      if (item->wndType() == ITEMWND_CHECK)
        static_cast<cCheckControl*>(item->control())->setCheck(item->valueText.length() > 0);
      break;
    case ITEM_COMBOOLD:
      if (item->wndType() == ITEMWND_COMBOEDIT) {
        auto* combo = static_cast<cComboEdit*>(item->control());
        combo->setText(item->valueText);
        combo->setModify(0);
      }
      break;
    default: break;
  }
}

int cFormBinding::commitFocused(int flushGrids) {
  if (view_.preview || !view_.focused) return 1;
  switch (view_.focused->type()) {
    case ITEM_FIELD: return commitField(view_.focused);
    case ITEM_CHILDTABLE:
    case ITEM_SUBTABLE:
    case ITEM_BASETABLE:
      // A row the grid refuses to write has been said once, by the grid:
      // whatever waits on this commit (closing, another record) stops
      // here with the row kept, or the next step asks the grid to write
      // it again and says so a second time, or relinks the grid and the
      // row is gone.
      if (flushGrids && view_.focused->window)
        return SendMessageA(view_.focused->window, DOC_SAVECURREC, 0, 0) ? 1 : 0;
      return 1;
    case ITEM_VAR: return commitVariable(view_.focused);
    case ITEM_COMBOOLD: return commitOldCombo(view_.focused);
    case ITEM_COMBOBOX:
      if (view_.focused->wndType() == ITEMWND_COMBO) {
        auto* combo = static_cast<cCombo*>(view_.focused->control());
        if (combo->isModified()) {
          combo->clearModify();
          view_.actionRunner.fireEvent(view_.focused, EVENT_UPDATED);
        }
      }
      return 1;
    default: return 1;
  }
}

int cFormBinding::commitField(cUserItem* item) {
  int field = item->fieldNo;
  if (!view_.table || field < 0) return 1;
  uint16_t type = view_.table->fldType(field);
  if (type == TYPE_TEXT) return commitWordField(item);
  // A picture is stored as soon as it changes.
  if (type == TYPE_IMAGE) return 1;
  cEdit* edit = itemEdit(item);
  if (!edit || !edit->modified()) return 1;
  // Typing still taking the record is no edit yet: when the record was
  // refused (another user saved it since it was shown), the box that says
  // so takes the focus, and committing the typing then would write it over
  // the other user's save.
  if (item == view_.typingTakesRecord) return 1;
  // The record is taken for editing first; a record that cannot be taken
  // (another user holds it, no right to change it) gets its value back.
  if (view_.status != REC_WRITING && (!view_.canEditCurrent() || !view_.setRecStatus(REC_WRITING))) {
    putEditText(edit, item->valueText);
    return 1;
  }
  int changedBeyond = 0;
  if (!dbSetFldValueFromStr(view_.table, edit->text(), view_.curRno(), view_.record, field, &changedBeyond)) {
    view_.focusOrder.sayRefused();
    return 0;
  }
  cNoti changed;
  changed.value = field;
  changed.send(view_.hwnd, NOTI_FLDCHANGED);
  if (changedBeyond) refreshAll();
  else refreshFieldItem(item);
  edit->setModify(0);
  view_.actionRunner.fireEvent(item, EVENT_UPDATED);
  return 1;
}

namespace {

// The value text an item keeps for what was typed: a text item keeps it as
// typed, another type the value read and shown again in the item's format.
// The reader's answer: above 0 read, 0 unreadable (with the message),
// below 0 not a value of the type (the typed text is kept).
int itemValueOfTyped(const cUserItem* item, const cString& typed, cString& value) {
  value = typed;
  if (!typed.hasContent() || item->dataType == TYPE_STR) return 1;
  char stored[8] = {};
  int parsed = qoValueFromStr(stored, typed, item->dataType, item->displayFormat);
  if (parsed > 0) value = formatValueToStr(stored, item->dataType, item->decimals, item->displayFormat, 0);
  else if (parsed == 0) value = "";
  return parsed;
}

}  // namespace

int cFormBinding::commitVariable(cUserItem* item) {
  cEdit* edit = itemEdit(item);
  if (!edit || !edit->modified()) return 1;
  cString value;
  if (itemValueOfTyped(item, edit->text(), value) == 0) {
    view_.focusOrder.sayRefused();
    return 0;
  }
  item->valueText = value;
  showItemValue(item);
  view_.actionRunner.fireEvent(item, EVENT_UPDATED);
  return 1;
}

// An old combo's text is its value; a text that does not read as the
// item's type leaves the value empty, without a message.
int cFormBinding::commitOldCombo(cUserItem* item) {
  if (item->wndType() != ITEMWND_COMBOEDIT) return 1;
  auto* combo = static_cast<cComboEdit*>(item->control());
  if (!combo->modified()) return 1;
  cString value;
  if (itemValueOfTyped(item, combo->text(), value) <= 0) {
    value = "";
    qoErrorClear();
  }
  item->valueText = value;
  combo->setModify(0);
  view_.actionRunner.fireEvent(item, EVENT_UPDATED);
  return 1;
}

int cFormBinding::commitWordField(cUserItem* item) {
  view_.itemControls.closePopupEditor();
  if (item->wndType() != ITEMWND_WORD) return 1;
  auto* word = static_cast<cWord*>(item->control());
  if (!word->modified()) return 1;
  // A record that cannot be taken for editing gets its stored text back.
  if (view_.status != REC_WRITING && (!view_.canEditCurrent() || !view_.setRecStatus(REC_WRITING))) {
    refreshFieldItem(item);
    return 1;
  }
  cWaitCursor wait;
  int stored = 0;
  if (item->contentState == CONTENT_FILE) {
    // A linked text is written to its file; the field keeps the name.
    if (!word->saveFile(view_.docRelativePath(item->source))) {
      qoErrorShow(view_.hwnd);
      return 0;
    }
    const char* name = item->source;
    stored = dbStoreBlob(view_.table, view_.curRno(), view_.record, item->fieldNo, BLOB_IMAGE_LINK, name,
                         static_cast<int32_t>(std::strlen(name ? name : "")));
  } else {
    cData text;
    if (word->textLength() > 0 && !word->buffer(text)) {
      qoErrorShow(view_.hwnd);
      return 0;
    }
    stored = dbStoreBlob(view_.table, view_.curRno(), view_.record, item->fieldNo, BLOB_RICH_TEXT, text.dataptr(), text.size());
    item->richText.copyIn(text);
    item->contentState = CONTENT_RICHTEXT;
  }
  if (!stored) {
    qoErrorShow(view_.hwnd);
    return 0;
  }
  word->setModify(0);
  return 1;
}
