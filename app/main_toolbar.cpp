// Exercised by tests/startup/main_documents_test.cpp.
#include "app/main_toolbar.h"

#include "app/current_document.h"
#include "app/main_state.h"
#include "controls/toolbar.h"
#include "core/messages.h"
#include "platform/gdi/gdi.h"
#include "platform/window/paint.h"
#include "platform/window/window.h"
#include "shell/view.h"

namespace {

struct ToolButton {
  const char* picture;
  uint16_t command;
  const char* comment;
};

// A button's row here is its number in the lists below, in toolbarPictures and in setState, so
// moving a row means changing kBackButton and the lists as well.
constexpr ToolButton kButtons[] = {
    {"PREVIEW", 32773, kMsgToolPreview}, {"FIND", 32790, kMsgToolFind}, {"PRINTSETUP", 32772, kMsgToolPrintSetup},
    {"PRINT", 32774, kMsgToolPrint},     {"ZOOM", 32787, kMsgToolZoom}, {"V_BACK", 32788, kMsgToolBack},
};
constexpr int kButtonCount = sizeof kButtons / sizeof kButtons[0];
constexpr int kBackButton = 5;
constexpr int kRaisedBorder = 3;
constexpr int kEnabled = 0, kDisabled = 2;

constexpr int kFormButtons[] = {kBackButton, cToolbar::kListEnd};
// Rows 2, 3 and 4 of kButtons are print set-up, print and zoom; the back button follows after a
// separator.
constexpr int kPrintButtons[] = {2, 3, 4, cToolbar::kSeparator, kBackButton, cToolbar::kListEnd};
// A grid (a table or a query's result) previews and prints its list, and
// goes back to the document it was opened over.
constexpr int kGridButtons[] = {0, 3, cToolbar::kSeparator, kBackButton, cToolbar::kListEnd};
constexpr int kNoButtons[] = {cToolbar::kListEnd};

// The answers are the static arrays themselves, so refreshMainToolbar can tell by address alone
// whether the list has changed.
const int* buttonsFor(int viewType) {
  switch (viewType) {
    case VIEW_FORM: return kFormButtons;
    case VIEW_TABLE:
    case VIEW_QUERY: return kGridButtons;
    case VIEW_REPORT:
    case VIEW_TABLE_PREVIEW:
    case VIEW_QUERY_PREVIEW:
    case VIEW_FORM_PREVIEW: return kPrintButtons;
    default: return kNoButtons;
  }
}

}  // namespace

void createMainToolbar(HWND parent, int id) {
  cMainState& state = mainState();
  // Loading the pictures a second time would overwrite the handles that destroyMainToolbar has to
  // delete.
  if (state.toolbar) return;
  TBITEM items[kButtonCount];
  for (int i = 0; i < kButtonCount; ++i) {
    state.toolbarPictures[i] = LoadBitmapA(state.libraryInstance, kButtons[i].picture);
    items[i] = TBITEM{0, state.toolbarPictures[i], kButtons[i].command, kButtons[i].comment};
  }
  state.toolbar = newToolbar(parent, static_cast<unsigned short>(id), kRaisedBorder);
  state.toolbar->setItem(items, kButtonCount);
  state.toolbar->show();
}

void refreshMainToolbar() {
  cMainState& state = mainState();
  if (!state.toolbar) return;
  int type = currentViewType();
  const int* wanted = buttonsFor(type);
  // Going from a report to a form preview gives kPrintButtons both times, so the bar is neither
  // filled nor repainted again.
  if (wanted != state.shownButtons) {
    state.toolbar->showItem(wanted);
    state.shownButtons = wanted;
    // The buttons just shown are painted with the bar, not left to the
    // parts of it that happen to be invalid.
    RedrawWindow(state.toolbar->wnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  }
  // Worked out at each refresh, even when the list stays the same: a form stacked over a form
  // keeps kFormButtons, but the new stack entry enables the button.
  bool canGoBack = isPreviewView(type) || !state.previousDocument.isBlank() || !state.documentStack.empty();
  state.toolbar->setState(kBackButton, canGoBack ? kEnabled : kDisabled);
}

void destroyMainToolbar() {
  cMainState& state = mainState();
  // The toolbar goes before the bitmaps it was given, so it is not left holding deleted pictures.
  if (state.toolbar) deleteToolbar(state.toolbar);
  state.toolbar = nullptr;
  // Cleared so that a toolbar made later is given its list at the first refresh, even for the same
  // view type.
  state.shownButtons = nullptr;
  for (HBITMAP& picture : state.toolbarPictures) {
    if (picture) DeleteObject(picture);
    picture = nullptr;
  }
}

int placeMainToolbar(int y) {
  cToolbar* toolbar = mainState().toolbar;
  if (!toolbar) return 0;
  SIZE size = toolbar->size();
  toolbar->show();
  MoveWindow(toolbar->wnd(), 0, y, size.cx, size.cy, TRUE);
  return size.cy;
}
