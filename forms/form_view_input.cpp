// What reaches a running form from its item controls and the mouse: control
// commands and notifications turned into item events, clicks on windowless
// items, the control colours, and the item lookups they use.
// Exercised by tests/forms/form_view_test.cpp.
#include <cstring>
#include <string>

#include "controls/bubble.h"
#include "controls/button.h"
#include "controls/check_box.h"
#include "controls/column_combo.h"
#include "controls/combo_edit.h"
#include "controls/list_box.h"
#include "controls/typed_edit.h"
#include "controls/word_view.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/messages.h"
#include "core/notification.h"
#include "forms/form_binding_items.h"
#include "forms/form_header.h"
#include "forms/form_input.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listbox.h"
#include "platform/media/mci.h"
#include "platform/window/caret.h"
#include "platform/window/keys.h"
#include "platform/window/messages.h"
#include "platform/window/owner_draw.h"
#include "platform/window/window.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"

namespace {

// Edit notification: the text changed.
constexpr int kEditChange = 0x0300;

// Accepts null, so the result of an item lookup can be passed straight in.
bool pressable(const cUserItem* item) { return item && (item->kind == ITEM_LABEL || item->kind == ITEM_IMAGEBOX); }

// Labels, picture boxes and edits show their description as a tip while the
// mouse is over them.
bool showsTip(const cUserItem* item) { return pressable(item) || item->wndType() == ITEMWND_EDIT; }

// The text of a record marked deleted (the grids' light grey).
constexpr COLORREF kDeletedRecordText = RGB(192, 192, 192);

}  // namespace

// Control ids follow the order of the root's children: kFormControlIdFirst + 2 is child 2. An id
// inside the range but past the last child gives null.
cUserItem* cFormInput::itemFromControlId(int id) const {
  if (!view_.root || id < kFormControlIdFirst || id > kFormControlIdLast)
    return nullptr;
  const int index = id - kFormControlIdFirst;
  return index < view_.root->childCount() ? view_.root->child(index) : nullptr;
}

// IsChild makes a window nested inside an item's control count as the item, such as the edit
// inside a combo box. The root is never the answer.
cUserItem* cFormInput::itemFromWindow(HWND window) const {
  if (!view_.root || !window)
    return nullptr;
  for (int i = 0; i < view_.root->childCount(); ++i) {
    cUserItem* item = view_.root->child(i);
    if (item->window && (item->window == window || IsChild(item->window, window)))
      return item;
  }
  return nullptr;
}

// Takes client coordinates of the view and skips hidden items. With withWindows 0 it finds only
// items without a window of their own. Where items overlap, the first child in order wins.
cUserItem* cFormInput::itemFromPoint(int x, int y, int withWindows) const {
  if (!view_.root)
    return nullptr;
  // Item rectangles are in form coordinates, so the scroll position is added here and callers must
  // not add it: y 20 with scrollY 100 is form row 120.
  const int formX = x + view_.scrollX;
  const int formY = y + view_.scrollY;
  for (int i = 0; i < view_.root->childCount(); ++i) {
    cUserItem* item = view_.root->child(i);
    if (item->hasFlag(ITEMF_HIDDEN) || (item->window && !withWindows))
      continue;
    const RECT& r = item->rect;
    // All four edges count as inside. An item from 10 to 50 includes 50, and a point on an edge
    // shared by two items goes to the earlier child.
    if (formX >= r.left && formX <= r.right && formY >= r.top && formY <= r.bottom)
      return item;
  }
  return nullptr;
}

// If several items show the same field, the first child is returned.
cUserItem* cFormInput::itemFromField(int fieldNo) const {
  if (!view_.root || fieldNo < 0)
    return nullptr;
  for (int i = 0; i < view_.root->childCount(); ++i) {
    cUserItem* item = view_.root->child(i);
    if (item->kind == ITEM_FIELD && item->fieldNo == fieldNo)
      return item;
  }
  return nullptr;
}

// Searches from the last child backwards, so with several grids the last one is used.
cUserItem* cFormInput::gridItem() const {
  if (!view_.root)
    return nullptr;
  for (int i = view_.root->childCount() - 1; i >= 0; --i) {
    cUserItem* item = view_.root->child(i);
    if (item->kind == ITEM_BASETABLE || item->kind == ITEM_SUBTABLE)
      return item;
  }
  return nullptr;
}

// An answer of 0 can come from the grid or mean that there is no grid window to ask.
LRESULT cFormInput::sendToGrid(UINT message, WPARAM wParam, LPARAM lParam) {
  cUserItem* grid = gridItem();
  return grid && grid->window ? SendMessageA(grid->window, message, wParam, lParam) : 0;
}

// The tests run from the special ranges to the general one: item menu commands, then menu ids from
// 1000 up, then control ids. An id of 1000 or more therefore never reaches an item.
void cFormInput::onCommand(int id, int code, HWND control) {
  // Notifications of the popup editor are dropped before its id is looked at, so they cannot be
  // taken for a command or another item's control.
  if (view_.itemControls.popupEditor && control == view_.itemControls.popupEditor)
    return;
  if (id >= FORMCMD_UNDO && id <= FORMCMD_UNDELETE_RECORD) {
    onItemMenuCommand(id);
    return;
  }
  if (id >= 1000) {
    view_.menuCommand(static_cast<uint16_t>(id), 0);
    return;
  }
  if (id >= kFormControlIdFirst) {
    cUserItem* item = itemFromControlId(id);
    // The id alone is not enough: the sending window must also be the item's own, which leaves out
    // a menu command that happens to carry a control's id.
    if (item && item->control() && item->window == control)
      onItemCommand(item, code);
  }
}

void cFormInput::onItemCommand(cUserItem* item, int code) {
  switch (item->wndType()) {
    case ITEMWND_EDIT:
      // Typing that cannot take the record for editing is undone.
      if (code == kEditChange && item->kind == ITEM_FIELD) {
        // The mark is set only while setRecStatus() runs, and is cleared before a refusal
        // refreshes the item.
        view_.typingTakesRecord = item;
        const bool taken = view_.setRecStatus(REC_WRITING) != 0;
        view_.typingTakesRecord = nullptr;
        if (!taken)
          view_.binding.refreshFieldItem(item);
      }
      break;
    case ITEMWND_BUTTON:
      // Code 0 is BN_CLICKED; other button notifications are ignored. The same holds for check
      // boxes and radio buttons below.
      if (code != 0)
        break;
      // The group is brought up to date before the click event, so that the event's actions see
      // the new state.
      if (item->hasFlag(ITEMF_STYLE2))
        view_.objects.setCheckGroupButtons(item);
      view_.actionRunner.fireEvent(item, EVENT_CLICK);
      break;
    case ITEMWND_CHECK:
      if (code == 0)
        onCheckClicked(item);
      break;
    case ITEMWND_RADIO:
      if (code != 0)
        break;
      // As with grouped buttons, the other radios are settled before the event fires.
      view_.objects.setCheckGroupRadios(item);
      view_.actionRunner.fireEvent(item, EVENT_CLICK);
      break;
    case ITEMWND_COMBO:
      if (code == CBN_SELCHANGE)
        view_.actionRunner.fireEvent(item, EVENT_SELCHANGED);
      else if (code == CBN_DROPDOWN)
        view_.actionRunner.fireEvent(item, EVENT_DROPDOWN);
      else if (code == CBN_CLOSEUP)
        view_.actionRunner.fireEvent(item, EVENT_CLOSEUP);
      break;
    case ITEMWND_LIST:
      if (code == LBN_SELCHANGE)
        view_.actionRunner.fireEvent(item, EVENT_SELCHANGED);
      else if (code == LBN_DBLCLK)
        view_.actionRunner.fireEvent(item, EVENT_DBLCLICK);
      break;
    case ITEMWND_COMBOEDIT:
      if (code == kComboEditOpen)
        view_.actionRunner.dropDownOldCombo(item);
      else if (code == kComboEditChosen)
        view_.actionRunner.transferComboFields(item);
      break;
    default: break;
  }
}

// A click of a check box takes the record for editing (or shows the item
// as it was) and carries the mark into the value text.
void cFormInput::onCheckClicked(cUserItem* item) {
  // The box has already changed its mark when the click is reported, so a refused edit has to put
  // it back from valueText.
  auto* box = static_cast<cCheckControl*>(item->control());
  if (!view_.setRecStatus(REC_WRITING)) {
    box->setCheck(item->valueText.length() > 0);
    return;
  }
  const bool marked = box->isChecked() != 0;
  // A mark that already agrees with the value text is no change, so it fires no EVENT_UPDATED.
  if (marked == (item->valueText.length() > 0))
    return;
  // Any text counts as marked, and "*" is the text written. For an empty value and a box now
  // checked, the value becomes "*" and the event fires; unchecking empties it again.
  item->valueText = marked ? "*" : "";
  view_.actionRunner.fireEvent(item, EVENT_UPDATED);
}

// Answers with the brush that paints the control's background, or 0 for a window that belongs to
// no edit or combo item. The brush stays with the window object, so it must not be deleted after
// use.
LRESULT cFormInput::onCtlColorEdit(HDC dc, HWND control) {
  cUserItem* item = itemFromWindow(control);
  if (!item || (item->wndType() != ITEMWND_EDIT && item->wndType() != ITEMWND_COMBO))
    return 0;
  cWnd* edit = itemWindowObject(item);
  // The fields of a record marked deleted stand in light grey, as its
  // row does in a grid: the user sees what the form shows is deleted.
  const bool deleted = view_.table && item->type() == ITEM_FIELD && view_.curRno() < view_.recordCount() &&
                       view_.record.flagHas(RECFLAG_DELETED);
  // Only the text colour depends on the deleted mark; the background stays the control's own.
  SetTextColor(dc, deleted ? kDeletedRecordText : edit->textColor());
  SetBkColor(dc, edit->fillColor());
  return static_cast<LRESULT>(edit->brush().id);
}

// The text and fill colours come from the item itself here, while the brush comes from its window
// object.
LRESULT cFormInput::onCtlColorListBox(HDC dc, HWND control) {
  cUserItem* item = itemFromWindow(control);
  if (!item || item->wndType() != ITEMWND_LIST)
    return 0;
  SetTextColor(dc, item->textColor);
  SetBkColor(dc, item->fillColor);
  return static_cast<LRESULT>(itemWindowObject(item)->brush().id);
}

// MEASUREITEMSTRUCT carries no window handle, so the item is found by its control id. measure must
// point to such a structure; items other than lists and combos leave it unchanged.
void cFormInput::onMeasureItem(int id, void* measure) {
  cUserItem* item = itemFromControlId(id);
  if (!item) return;
  auto* record = static_cast<MEASUREITEMSTRUCT*>(measure);
  if (item->wndType() == ITEMWND_LIST) static_cast<cListbox*>(item->control())->measureItem(record);
  else if (item->wndType() == ITEMWND_COMBO) static_cast<cCombo*>(item->control())->measureItem(record);
}

// The counterpart of onMeasureItem() for the same two control types; draw must point to a
// DRAWITEMSTRUCT.
void cFormInput::onDrawItem(int id, void* draw) {
  cUserItem* item = itemFromControlId(id);
  if (!item) return;
  auto* record = static_cast<const DRAWITEMSTRUCT*>(draw);
  if (item->wndType() == ITEMWND_LIST) static_cast<cListbox*>(item->control())->drawItem(record);
  else if (item->wndType() == ITEMWND_COMBO) static_cast<cCombo*>(item->control())->drawItem(record);
}

void cFormInput::onLButtonDown(int x, int y) {
  // With the mouse captured, the button's release reaches the view even if it happens outside the
  // window.
  SetCapture(view_.hwnd);
  view_.pressed = nullptr;
  // Items with windows are included, so a press over a control's area is not taken for a click on
  // the bare form, which fires the root's click at once.
  cUserItem* item = itemFromPoint(x, y, 1);
  if (pressable(item))
    view_.pressed = item;
  else if (!item)
    view_.actionRunner.fireEvent(view_.root, EVENT_CLICK);
}

void cFormInput::onLButtonUp(int x, int y) {
  // Without the capture, the press did not start here or was taken over by another window, so the
  // release is no click.
  if (GetCapture() != view_.hwnd)
    return;
  // The capture is released before the click event, so that its actions do not run with the mouse
  // still held by the view.
  ReleaseCapture();
  cUserItem* item = itemFromPoint(x, y, 0);
  // A click needs press and release on the same item; moving off before letting go cancels it.
  if (item && item == view_.pressed && pressable(item))
    view_.actionRunner.fireEvent(item, EVENT_CLICK);
}

// Covers the bare form and the windowless items, with the root standing in where there is no item.
// Movement over controls arrives as NOTI_MOUSEMOVE instead, and both ways end in setHoverItem().
void cFormInput::onMouseMove(int x, int y) {
  cUserItem* item = itemFromPoint(x, y, 0);
  POINT at{x, y};
  ClientToScreen(view_.hwnd, &at);
  setHoverItem(item ? item : view_.root, at.x, at.y);
  HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
  // The hand appears only over an item that has a click event. Otherwise the arrow is set only if
  // another cursor is showing, which saves a call on each move.
  if (pressable(item) && item->hasEvent(EVENT_CLICK))
    SetCursor(LoadCursorA(nullptr, IDC_HAND));
  else if (GetCursor() != arrow)
    SetCursor(arrow);
}

// Fires the exit event of the old item before the enter event of the new one. Moves within the
// same item return at once, so the tip stays where it first appeared. A null item just ends the
// current hover.
void cFormInput::setHoverItem(cUserItem* item, int screenX, int screenY) {
  if (item == hover)
    return;
  if (cUserItem* previous = hover) {
    if (showsTip(previous))
      bubbleHide(view_.hwnd);
    view_.actionRunner.fireEvent(previous, EVENT_MOUSEEXIT);
  }
  hover = item;
  if (!item)
    return;
  // The tip is placed 20 pixels below the pointer, so the pointer does not cover it.
  if (showsTip(item))
    bubbleShow(screenX, screenY + 20, view_.hwnd, item->description);
  view_.actionRunner.fireEvent(item, EVENT_MOUSEENTER);
}

// A control's double click: its own event, else a double click of the view
// at that point.
LRESULT cFormInput::onControlDoubleClick(cUserItem* item, cNoti* noti) {
  if (item && item->hasEvent(EVENT_DBLCLICK)) {
    view_.actionRunner.fireEvent(item, EVENT_DBLCLICK);
    return 1;
  }
  // The position is relative to the sending control and has to be converted to the view's client
  // area, which onLButtonDblClk() expects.
  POINT at{noti->x, noti->y};
  MapWindowPoints(noti->hwndFrom, view_.hwnd, &at, 1);
  return onLButtonDblClk(at.x, at.y);
}

// A command text from below reaches the form's parent-notify event as a
// command event of the form itself.
void cFormInput::onTextCommand(const cNoti* noti) {
  cEvent event(EVENT_COMMAND, view_.root ? static_cast<const char*>(view_.root->getName()) : "");
  event.setCommand(noti->text);
  event.setValue(COMMAND_FROM_OTHERS);
  view_.actionRunner.fireItemEvent(view_.root, EVENT_PARENTNOTIFY, &event);
}

// Looks at the root first, then at its children in order, comparing case-sensitively. An empty
// name and a name not found set an error message; a form without a root returns null without one.
cUserItem* cFormInput::findObject(const char* name) {
  if (!name || !*name) {
    qoErrorSetMsg(kMsgFormObjectNameMissing);
    return nullptr;
  }
  if (!view_.root)
    return nullptr;
  // An object without a name (a form made without one) is never found.
  auto named = [name](const cUserItem* item) {
    const char* own = item->name;
    return own && std::strcmp(own, name) == 0;
  };
  if (named(view_.root))
    return view_.root;
  for (int i = 0; i < view_.root->childCount(); ++i)
    if (named(view_.root->child(i)))
      return view_.root->child(i);
  qoErrorSetMsg((std::string("'") + name + kMsgFormObjectNotFoundTail).c_str());
  return nullptr;
}

namespace {

// GetKeyState is negative while a key is down, so the last test means that Ctrl is not held. With
// Ctrl held, these keys go to the focus order like the others.
bool staysInText(int key) {
  return (key == VK_HOME || key == VK_END || key == VK_LEFT || key == VK_RIGHT) && GetKeyState(VK_CONTROL) >= 0;
}

}  // namespace

// Handled notifications call endNotiWay() and return here. Those that leave the switch with break
// are passed on by the send() at the end, including NOTI_ACTIVATED, which is acted on first. The
// item is null when the sender belongs to none.
LRESULT cFormInput::onDocNotify(WPARAM code, cNoti* noti) {
  if (!noti)
    return 0;
  cUserItem* item = itemFromWindow(noti->hwndFrom);
  switch (code) {
    case NOTI_ACTIVATED:
      if (item)
        view_.focusOrder.focusItem(item, 0, FOCUS_ASKED_TEXT);
      if (view_.modal) {
        cNoti sync;
        sync.hwndFrom = view_.hwnd;
        sync.sendTop(NOTI_SYNCDIALOGS);
      }
      break;
    case NOTI_KEYDOWN:
      // Home, End, Left and Right that an item's text box hands over at the
      // edge of its text stay in the text: they move the caret (or drop the
      // selection) there rather than the focus to another item.
      if (cEdit* edit = item ? itemEdit(item) : nullptr; edit && edit->wnd() == noti->hwndFrom && staysInText(noti->key))
        edit->stepCaret(noti->key);
      else
        view_.focusOrder.onKey(noti->key);
      endNotiWay(noti);
      return 0;
    case NOTI_FLDCHANGED:
      if (item && view_.focusOrder.isGridKind(item->kind))
        view_.actionRunner.fireEvent(item, EVENT_SUBTABLEITEM);
      endNotiWay(noti);
      return 0;
    // All four record changes in a grid reach the form as the same event.
    case NOTI_UPDATED:
    case NOTI_APPENDED:
    case NOTI_DELETED:
    case NOTI_UNDELETED:
      if (item && view_.focusOrder.isGridKind(item->kind))
        view_.actionRunner.fireEvent(item, EVENT_SUBTABLERECORD);
      endNotiWay(noti);
      return 0;
    // These requests stop at the form, which takes no action of its own on them.
    case NOTI_OPENDOC:
    case NOTI_OPENFORM:
    case NOTI_OPENREPORT:
    case NOTI_OPENDOCSTACKED: endNotiWay(noti); return 0;
    // Any value other than VK_UP counts as a down click.
    case NOTI_SPIN:
      if (item && item->kind == ITEM_UPDOWN)
        view_.actionRunner.fireEvent(item, noti->value == VK_UP ? EVENT_UPCLICK : EVENT_DOWNCLICK);
      endNotiWay(noti);
      return 0;
    case NOTI_MEDIAOPENED:
      if (item && item->kind == ITEM_MEDIA) {
        // Modes not listed here fire no event.
        switch (noti->value) {
          case MCI_MODE_STOP: view_.actionRunner.fireEvent(item, EVENT_MEDIASTOPPED); break;
          case MCI_MODE_PLAY: view_.actionRunner.fireEvent(item, EVENT_MEDIAPLAYING); break;
          case MCI_MODE_PAUSE: view_.actionRunner.fireEvent(item, EVENT_MEDIAPAUSED); break;
          case MCI_MODE_OPEN: view_.actionRunner.fireEvent(item, EVENT_MEDIAOPEN); break;
          default: break;
        }
      }
      endNotiWay(noti);
      return 0;
    case NOTI_CALENDAR:
      // The low 16 bits of the value are used directly as the event number: 0x00010005 fires event
      // 5.
      if (item && item->kind == ITEM_CALENDAR)
        view_.actionRunner.fireEvent(item, static_cast<int>(noti->value & 0xFFFF));
      endNotiWay(noti);
      return 0;
    case NOTI_SPLITMOVED:
      if (item && item->kind == ITEM_SPLITTER)
        view_.surface.moveSplitter(item, static_cast<int>(noti->value));
      endNotiWay(noti);
      return 0;
    // Only a form run as a dialog handles the key itself; otherwise the notification is passed on.
    case NOTI_KEYEVENT:
      if (!view_.modal)
        break;
      view_.focusOrder.onKey(noti->key);
      endNotiWay(noti);
      return 0;
    case NOTI_RECNO:
      if (view_.formStyle() == FORMSTYLE_GRID_WITH_FIELDS)
        view_.binding.moveRecord(view_.curRno(), 1);
      endNotiWay(noti);
      return 0;
    // This acts on the focused item and not on the sender, and only if that item is a picture
    // window.
    case NOTI_IMAGECLEARED:
      if (view_.focused && view_.focused->wndType() == ITEMWND_IMAGE)
        view_.itemControls.clearImage(view_.focused);
      endNotiWay(noti);
      return 0;
    case NOTI_IMAGEPASTED:
      // The window shows what it took from the clipboard; the field stores
      // the same clipboard picture (or shows its own picture again when the
      // record cannot take it).
      if (view_.focused && view_.focused->wndType() == ITEMWND_IMAGE && !view_.itemControls.loadImage(view_.focused, 0, 0))
        view_.itemControls.showItemPicture(view_.focused);
      endNotiWay(noti);
      return 0;
    // A picture box with a window of its own reports the release this way, because onLButtonUp()
    // finds only windowless items.
    case NOTI_IMAGEBUTTONUP:
      if (item && item->kind == ITEM_IMAGEBOX)
        view_.actionRunner.fireEvent(item, EVENT_CLICK);
      endNotiWay(noti);
      return 0;
    // The only handled case that can answer with something other than 0.
    case NOTI_DBLCLK: {
      const LRESULT answer = onControlDoubleClick(item, noti);
      endNotiWay(noti);
      return answer;
    }
    // A sender that belongs to no item passes null, which ends the hover of the item before it.
    case NOTI_MOUSEMOVE: {
      POINT at{noti->x, noti->y};
      ClientToScreen(noti->hwndFrom, &at);
      setHoverItem(item, at.x, at.y);
      endNotiWay(noti);
      return 0;
    }
    case NOTI_MOUSEDOWN:
      view_.actionRunner.fireEvent(item, EVENT_MOUSEDOWN);
      endNotiWay(noti);
      return 0;
    case NOTI_TEXTCOMMAND:
      onTextCommand(noti);
      endNotiWay(noti);
      return 0;
    default: break;
  }
  return noti->send(view_.hwnd, static_cast<WORD>(code));
}

void cFormInput::onSelectAll() {
  // The popup editor is tested by the actual keyboard focus, because view_.focused can still name
  // an item of the form while the user types in the editor.
  HWND focus = GetFocus();
  if (view_.itemControls.popupEditor && focus && (focus == view_.itemControls.popupEditor || IsChild(view_.itemControls.popupEditor, focus)))
    teSelectAll(view_.itemControls.popupEditor);
  else if (view_.focused && view_.focused->wndType() == ITEMWND_WORD)
    static_cast<cWord*>(view_.focused->control())->onDocSelectAll();
  else if (view_.focused && view_.focused->wndType() == ITEMWND_EDIT)
    static_cast<cEdit*>(view_.focused->control())->selectAll();
}
