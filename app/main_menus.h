// The main window's menu bar. The library's pop-ups for documents go into
// the bar's four document slots (file, edit, view, record) by the type of
// the current view, before the pop-up "그밖에"; a view with its own menu
// bar shows that bar instead. When a pop-up opens, its items are checked
// and enabled for the tool dialogs and the current document.
#pragma once

#include "platform/wintypes.h"

// The library's document pop-ups, in the order of cMainState::popups.
enum : int {
  POPUP_FILE,
  POPUP_FILE_FORM,
  POPUP_FILE_REPORT,
  POPUP_FILE_PREVIEW,
  POPUP_EDIT_FORM,
  POPUP_VIEW_PREVIEW,
  POPUP_RECORD_FORM,
  POPUP_OTHER,
  POPUP_COUNT,
};

// Loads the eight pop-ups and makes the bar of "서류(&F)" (the plain file
// pop-up, kept in slot 0) and "그밖에(&O)"; null when a pop-up is missing
// (what was loaded is destroyed again).
HMENU buildMainMenus();
// Destroys the bar and the pop-ups.
void destroyMainMenus();
// Nothing when the program has no menus. A current view with a menu bar of
// its own shows that bar unchanged; otherwise the slots are emptied and
// filled again for the current view type (the plain file pop-up alone
// without a document or for other types) and the bar is shown.
void rebuildMenuBar(bool haveDocument);
// WM_INITMENUPOPUP of a pop-up of the bar: the tool dialogs' checks, then
// the items that depend on the current form or print preview.
void setMainMenuStates(HMENU popup);
