// Exercised by tests/controls/control_states_test.cpp.
#include "controls/owner_draw.h"

#include "controls/column_combo.h"
#include "controls/list_box.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

// Finds the object behind an owner-drawn child and lets it measure or draw. A measure message
// names its control by id, so the window is looked up under the parent, while a draw message
// carries the window itself. The object's own nonzero answer becomes true; a null record gives
// false.
bool forwardOwnerDraw(HWND parent, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MEASUREITEM) {
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    if (!measure) return false;
    HWND control = GetDlgItem(parent, static_cast<int>(measure->CtlID));
    if (cCombo* combo = cCombo::of(control)) return combo->measureItem(measure) != 0;
    if (cListbox* list = cListbox::of(control)) return list->measureItem(measure) != 0;
    return false;
  }
  if (message == WM_DRAWITEM) {
    auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (!draw) return false;
    if (cCombo* combo = cCombo::of(draw->hwndItem)) return combo->drawItem(draw) != 0;
    if (cListbox* list = cListbox::of(draw->hwndItem)) return list->drawItem(draw) != 0;
    return false;
  }
  (void)wParam;
  return false;
}
