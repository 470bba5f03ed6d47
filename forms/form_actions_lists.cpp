// Lists filled from tables: a list box or combo box object filled by an
// action, and the old combo box whose drop-down lists a lookup table and
// whose choice copies fields of the chosen row. The lookup table stays
// open between drop-downs while the same file and macro are asked for.
// The list box, combo box and combo-edit controls these fill are not
// there yet: asking for them fails saying so.
#include "core/error_state.h"
#include "core/messages.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "storage/tables/table.h"

int cFormView::objSetList(const char* itemName, const char*, const char*, const char*, const char*) {
  cUserItem* target = findObject(itemName);
  if (!target || (target->type() != ITEM_LISTBOX && target->type() != ITEM_COMBOBOX))
    return qoErrorSetMsg(kMsgNotListOrCombo);
  return qoErrorSetMsg(kMsgListControlsNotBuilt);
}

void cFormView::dropDownOldCombo(cUserItem*) {
  qoErrorSetMsg(kMsgListControlsNotBuilt);
  qoErrorShow(hwnd);
}

void cFormView::transferComboFields(cUserItem*) {
  qoErrorSetMsg(kMsgListControlsNotBuilt);
  qoErrorShow(hwnd);
}

void cFormView::freeLookupTable() {
  delete lookupTable;
  lookupTable = nullptr;
  lookupFile[0] = '\0';
  lookupMacro[0] = '\0';
}
