// The creators of the controls of check boxes, radio buttons, combos, list
// boxes, old combos, spin controls, split bars, media players, picture fields,
// calendars and rich-text editors, and the way from a control object of an
// item back to its common window object.
// Exercised by tests/forms/form_choice_controls_test.cpp.
#include <cstdlib>
#include <string>

#include "controls/calendar_host.h"
#include "controls/check_box.h"
#include "controls/column_combo.h"
#include "controls/combo_edit.h"
#include "controls/image_window.h"
#include "controls/list_box.h"
#include "controls/media.h"
#include "controls/splitter.h"
#include "controls/updown.h"
#include "controls/word_view.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "forms/form_binding_items.h"
#include "forms/form_controls.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "core/event.h"
#include "platform/window/caret.h"
#include "platform/window/window.h"
#include "storage/tables/table_users.h"

namespace {

// The item's text layout bit that centres its content.
constexpr uint16_t kItemLayoutCentred = 2;

// Room below a combo's item for its list to drop into.
constexpr int kComboListRoom = 300;

// Gives a freshly made control the item's font and colours and places it on
// the item's rectangle (scroll origin subtracted).
void dressControl(cWnd* control, cUserItem* item, int originX, int originY, int extraHeight = 0) {
  control->setFont(item->font());
  control->setFillColor(item->fillColor);
  control->setTextColor(item->textColor);
  // Right and bottom count as part of the item, hence the added 1: left 10 and right 109 make a
  // width of 100.
  control->movesize(item->rect.left - originX, item->rect.top - originY, item->rect.right - item->rect.left + 1,
                    item->rect.bottom - item->rect.top + 1 + extraHeight);
}

// ITEMF_STYLE2 wins over ITEMF_STYLE3, so at most one of the two "only" styles is set; the
// horizontal style can join either.
int updownStyleOf(const cUserItem& item) {
  int style = 0;
  if (item.hasFlag(ITEMF_STYLE2))
    style = kUpdownOnlyFirst;
  else if (item.hasFlag(ITEMF_STYLE3))
    style = kUpdownOnlySecond;
  if (item.hasFlag(ITEMF_STYLE1))
    style |= kUpdownHorizontal;
  return style;
}

// The three flags are independent and combine freely, unlike the selection modes of a list box.
int comboFlagsOf(const cUserItem& item) {
  int flags = item.hasFlag(ITEMF_STYLE2) ? kComboEditable : 0;
  if (item.hasFlag(ITEMF_STYLE1)) flags |= kComboSorted;
  if (item.hasFlag(ITEMF_STYLE3)) flags |= kComboSingleColumn;
  return flags;
}

// Extended selection wins over multiple selection when both flags are set. Sorting and the single
// column are added to whichever mode results.
int listFlagsOf(const cUserItem& item) {
  int flags = 0;
  if (item.hasFlag(ITEMF_STYLE2))
    flags = kListExtendedSelection;
  else if (item.hasFlag(ITEMF_STYLE3))
    flags = kListMultipleSelection;
  if (item.hasFlag(ITEMF_STYLE1)) flags |= kListSorted;
  if (item.hasFlag(ITEMF_STYLE4)) flags |= kListSingleColumn;
  return flags;
}

// The old combo's text is editable unless the first value of its fifth
// property text is a nonzero number.
int comboEditStyleOf(const cUserItem& item) {
  const char* text = item.propertyText[4];
  std::string first = text ? text : "";
  // Without a semicolon, find gives npos and substr keeps the whole text.
  first = first.substr(0, first.find(';'));
  char* end = nullptr;
  long value = std::strtol(first.c_str(), &end, 10);
  // The whole piece must be a number. "1;x" gives 1 and so a style of 0, while "0;x", "1x" and an
  // empty text leave the combo editable.
  bool number = !first.empty() && end && *end == '\0';
  return number && value != 0 ? 0 : kComboEditEditable;
}

// A split bar's range from its source, "low;high"; only both numbers set it.
void rangeFromSource(cSplitter* bar, const char* source) {
  std::string text = source ? source : "";
  size_t semicolon = text.find(';');
  // Each return before setRange leaves the bar's range untouched. "0;100" sets 0 to 100, whereas
  // "0;", "a;5" and "1;5;9" set nothing, the last because "5;9" is not a number as a whole.
  if (semicolon == std::string::npos) return;
  char* end = nullptr;
  std::string lowText = text.substr(0, semicolon), highText = text.substr(semicolon + 1);
  long low = std::strtol(lowText.c_str(), &end, 10);
  // The test for empty text is needed because strtol on an empty string also stops at the
  // terminator, and would pass as 0.
  if (lowText.empty() || *end) return;
  long high = std::strtol(highText.c_str(), &end, 10);
  if (highText.empty() || *end) return;
  bar->setRange(static_cast<int>(low), static_cast<int>(high));
}

}  // namespace

// The control is kept as an untyped pointer, so it is first cast to its concrete class and only
// then converted to cWnd; a direct cast could miss the base object. A new control kind needs a
// case here before callers can reach it.
cWnd* itemWindowObject(const cUserItem* item) {
  if (!item || !item->control()) return nullptr;
  switch (item->wndType()) {
    case ITEMWND_EDIT: return static_cast<cEdit*>(item->control());
    case ITEMWND_BUTTON: return static_cast<cButton*>(item->control());
    case ITEMWND_CHECK:
    case ITEMWND_RADIO: return static_cast<cCheckControl*>(item->control());
    case ITEMWND_COMBO: return static_cast<cCombo*>(item->control());
    case ITEMWND_LIST: return static_cast<cListbox*>(item->control());
    case ITEMWND_COMBOEDIT: return static_cast<cComboEdit*>(item->control());
    case ITEMWND_UPDOWN: return static_cast<cUpdown*>(item->control());
    case ITEMWND_SPLITTER: return static_cast<cSplitter*>(item->control());
    case ITEMWND_MEDIA: return static_cast<cMedia*>(item->control());
    case ITEMWND_CALENDAR: return static_cast<cCalendar*>(item->control());
    // Picture windows and rich-text editors end here too: their items own a control, but callers
    // get null.
    default: return nullptr;
  }
}

// Every creator ends here: the item keeps the control, its kind and window.
template <class Control>
int adoptControl(cUserItem* item, Control* control, int kind) {
  // A control without a window is deleted here, so a caller that gets 0 must return without
  // touching its pointer. The item then stays as destroyItemControl left it.
  if (!control->wnd()) {
    delete control;
    return 0;
  }
  // The kind must name the class of the control, as itemWindowObject trusts it when casting.
  item->setWndType(kind);
  item->ownControl(control);
  item->window = control->wnd();
  return 1;
}

// A picture field's window: show-only and out of the tab order unless the
// item is enabled and the form may change records.
int cFormControls::createImageWnd(cUserItem* item, int id) {
  destroyItemControl(item);
  uint32_t style = 0;
  if (item->hasFlag(ITEMF_TRANSPARENT)) style |= IMAGEWND_TRANSPARENT;
  if (item->hasFlag(ITEMF_IMAGESCROLL)) style |= IMAGEWND_SCROLLBARS;
  if (item->textLayout & kItemLayoutCentred) style |= IMAGEWND_CENTRED;
  auto* picture = new cImageWnd(view_.hwnd, static_cast<unsigned short>(id), item->border(), style);
  if (!adoptControl(item, picture, ITEMWND_IMAGE)) return 0;
  dressControl(picture, item, view_.scrollX, view_.scrollY);
  picture->setBorderColor(item->colorBorder());
  picture->setScale(item->pictureZoom);
  picture->setImage(item->image());
  // Cleared after setImage, so that putting in the stored picture does not count as a change by
  // the person.
  picture->setModify(0);
  // The hand cursor is set only on pictures that have a click event.
  if (item->hasEvent(EVENT_CLICK)) picture->setCursor(LoadCursorA(nullptr, IDC_HAND));
  // Both conditions are needed: an enabled item in a form without the modify right still gets a
  // show-only window.
  const bool editable = item->isEnabled() && (view_.userRights() & RIGHT_MODIFY);
  picture->setFocusable(editable);
  picture->SetShowOnly(!editable);
  return 1;
}

int cFormControls::createCheckbox(cUserItem* item, int id) {
  destroyItemControl(item);
  int style = item->hasFlag(ITEMF_TRANSPARENT) ? kCheckTransparent : 0;
  auto* box = new cCheckbox(view_.hwnd, static_cast<unsigned short>(id), item->caption, style);
  if (!adoptControl(item, box, ITEMWND_CHECK)) return 0;
  dressControl(box, item, view_.scrollX, view_.scrollY);
  // The text is not read as a number: anything not empty checks the box, "0" included.
  box->setCheck(item->valueText.length() > 0);
  if (item->isDisabled()) box->disable();
  return 1;
}

int cFormControls::createRadio(cUserItem* item, int id) {
  destroyItemControl(item);
  int style = item->hasFlag(ITEMF_TRANSPARENT) ? kCheckTransparent : 0;
  auto* radio = new cRadioButton(view_.hwnd, static_cast<unsigned short>(id), item->caption, style);
  if (!adoptControl(item, radio, ITEMWND_RADIO)) return 0;
  dressControl(radio, item, view_.scrollX, view_.scrollY);
  // The same rule as for a check box: a value text that is not empty selects the button.
  radio->setCheck(item->valueText.length() > 0);
  if (item->isDisabled()) radio->disable();
  return 1;
}

int cFormControls::createComboEdit(cUserItem* item, int id) {
  destroyItemControl(item);
  auto* combo = new cComboEdit(view_.hwnd, static_cast<uint16_t>(id), comboEditStyleOf(*item));
  if (!adoptControl(item, combo, ITEMWND_COMBOEDIT)) return 0;
  dressControl(combo, item, view_.scrollX, view_.scrollY);
  // For a disabled item, this creator only takes the focus away and does not call disable, unlike
  // createCombo.
  combo->setFocusable(item->isEnabled());
  combo->setText(item->valueText);
  // Has to follow setText, so that the initial text does not count as an edit.
  combo->setModify(0);
  return 1;
}

int cFormControls::createCombo(cUserItem* item, int id) {
  destroyItemControl(item);
  auto* combo = new cCombo(view_.hwnd, static_cast<uint16_t>(id), comboFlagsOf(*item));
  if (!adoptControl(item, combo, ITEMWND_COMBO)) return 0;
  // The window is made taller than the item by the list's room: top 10 and bottom 33 give 24 + 300
  // = 324.
  dressControl(combo, item, view_.scrollX, view_.scrollY, kComboListRoom);
  // By the Windows combo convention, -1 means the selection field rather than a list row. With top
  // 10, bottom 33 and a border of 1, the height is 23 - 2 - 3 = 18.
  combo->setItemHeight(-1, item->rect.bottom - item->rect.top - 2 * item->borderWidth() - 3);
  combo->setFocusable(item->isEnabled());
  if (item->isDisabled()) combo->disable();
  combo->show();
  return 1;
}

int cFormControls::createListbox(cUserItem* item, int id) {
  destroyItemControl(item);
  auto* list = new cListbox(view_.hwnd, static_cast<uint16_t>(id), item->border(), listFlagsOf(*item));
  if (!adoptControl(item, list, ITEMWND_LIST)) return 0;
  dressControl(list, item, view_.scrollX, view_.scrollY);
  list->setBorderColor(item->borderColor);
  // A disabled list both leaves the focus order and is disabled in the next step.
  list->setFocusable(item->isEnabled());
  if (item->isDisabled()) list->disable();
  return 1;
}

int cFormControls::createUpdown(cUserItem* item, int id) {
  destroyItemControl(item);
  // Direction and the choice of parts are fixed at construction through updownStyleOf.
  auto* spin = new cUpdown(view_.hwnd, static_cast<unsigned short>(id), updownStyleOf(*item));
  if (!adoptControl(item, spin, ITEMWND_UPDOWN)) return 0;
  dressControl(spin, item, view_.scrollX, view_.scrollY);
  spin->setComment(item->description);
  if (item->isDisabled()) spin->disable();
  spin->show();
  return 1;
}

// The media player's border comes from the item's two style flags and its
// picture's placement from the two media flags.
int cFormControls::createMedia(cUserItem* item, int id) {
  destroyItemControl(item);
  // The two flags act as two bits: ITEMF_STYLE1 adds 1 and ITEMF_STYLE2 adds 2, so both together
  // give 3 and neither gives 0.
  int border = item->hasFlag(ITEMF_STYLE2) ? (item->hasFlag(ITEMF_STYLE1) ? 3 : 2)
                                           : (item->hasFlag(ITEMF_STYLE1) ? 1 : 0);
  // The first media flag wins if both are set; with neither, the style is 0.
  uint32_t style = item->hasFlag(ITEMF_MEDIA_STYLE1)   ? cMedia::kNaturalSize
                   : item->hasFlag(ITEMF_MEDIA_STYLE2) ? cMedia::kFitKeepingAspect
                                                       : 0;
  auto* player = new cMedia(view_.hwnd, static_cast<unsigned short>(id), border, style);
  if (!adoptControl(item, player, ITEMWND_MEDIA)) return 0;
  dressControl(player, item, view_.scrollX, view_.scrollY);
  player->setFocusable(!item->isDisabled());
  player->show();
  return 1;
}

// A calendar counts as come up only with the plug-in's window inside it.
int cFormControls::createCalendar(cUserItem* item, int id) {
  destroyItemControl(item);
  auto* calendar = new cCalendar(view_.hwnd, static_cast<unsigned short>(id), item->border(), item->propertyBlock);
  // Tested before adoptControl, which looks only at the outer window and would accept a calendar
  // with nothing inside.
  if (!calendar->calendarWindow()) {
    delete calendar;
    calendar = nullptr;
  }
  // Both failures share this error path. The pointer is either null already or was deleted by
  // adoptControl, so nothing is left to free.
  if (!calendar || !adoptControl(item, calendar, ITEMWND_CALENDAR)) {
    qoErrorSetMsg(kMsgFormNoCalendar);
    view_.deferError();
    return 0;
  }
  dressControl(calendar, item, view_.scrollX, view_.scrollY);
  calendar->setFocusable(!item->isDisabled());
  calendar->show();
  return 1;
}

// A long-text field's or rich-text object's editor; none (the item is then
// painted) without the rich-text library.
int cFormControls::createWord(cUserItem* item, int id) {
  destroyItemControl(item);
  // The old control is already gone at this point, so without the library the item ends up with
  // none.
  if (!LoadWordLibrary()) return 0;
  cWordCreate params;
  params.parent = view_.hwnd;
  params.id = static_cast<uint16_t>(id);
  params.border = item->border();
  // Read-only if either the item is disabled or the view does not allow changes.
  params.readOnly = item->isDisabled() || !view_.canModify() ? 1 : 0;
  params.option1 = 1;
  params.option2 = 1;
  params.option3 = 0;
  params.option4 = 1;
  params.option5 = 0;
  cWord* word = newWord(params);
  if (!word) return 0;
  item->setWndType(ITEMWND_WORD);
  // The editor comes from newWord and has to go back through deleteWord, so the item is given its
  // own deleter instead of the plain ownership adoptControl sets up.
  item->ownControl(word, [](void* object) { deleteWord(static_cast<cWord*>(object)); });
  item->window = word->wnd();
  word->movesize(item->rect.left - view_.scrollX, item->rect.top - view_.scrollY, item->rect.right - item->rect.left + 1,
                 item->rect.bottom - item->rect.top + 1);
  // Font and colours are set as the editor's defaults, which is why dressControl is not used here.
  word->setDefFont(item->font());
  word->setDefColor(item->textColor, item->fillColor);
  word->setFocusable(!item->isDisabled());
  return 1;
}

int cFormControls::createSplitter(cUserItem* item, int id) {
  destroyItemControl(item);
  // The bar is vertical unless ITEMF_STYLE1 is set.
  auto* bar = new cSplitter(view_.hwnd, static_cast<unsigned short>(id), item->border(),
                            item->hasFlag(ITEMF_STYLE1) ? 0 : kSplitVertical);
  if (!adoptControl(item, bar, ITEMWND_SPLITTER)) return 0;
  dressControl(bar, item, view_.scrollX, view_.scrollY);
  bar->setBorderColor(item->borderColor);
  // A source that is not two numbers leaves the range the bar was constructed with.
  rangeFromSource(bar, item->source);
  return 1;
}
