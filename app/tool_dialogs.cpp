// Exercised by tests/app/modeless_test.cpp.
#include "app/tool_dialogs.h"

#include "app/calculator.h"
#include "app/find_dialog.h"
#include "app/main_state.h"
#include "app/quick_select_dialog.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "platform/window/window.h"

namespace {

// Keeps three modeless dialogs in window slots of the main state, where a null slot means closed.
// Opening fills the slot and closing empties it, and each dialog's place outlives its window so
// that the next opening can use it. The sync calls ask a document whether it offers the tool, then
// show and bind the dialog or hide it. A hidden dialog still holds its slot and counts as open.
constexpr int kFindCommand = 32790;
constexpr int kCalculatorCommand = 32793;
constexpr WPARAM kCanFind = 32;
constexpr WPARAM kCanQuickSelect = 17;

// One tool dialog: its window slot and its remembered place.
struct ToolDialog {
  // References into the main state, so a ToolDialog passed by value still changes the real slot
  // and place.
  HWND& window;
  POINT& at;
};

ToolDialog findDialog() { return {mainState().findDialog, mainState().findAt}; }
ToolDialog calculator() { return {mainState().calculator, mainState().calculatorAt}; }
ToolDialog quickSelect() { return {mainState().quickSelect, mainState().quickSelectAt}; }

void rememberPlace(ToolDialog dialog, HWND window) {
  RECT rect{};
  // Sent, not posted, because the rectangle lives on this stack frame. An answer of zero leaves
  // the old place standing.
  if (SendMessageA(window, DOC_MODELESSRECT, 0, reinterpret_cast<LPARAM>(&rect))) dialog.at = POINT{rect.left, rect.top};
}

void close(ToolDialog dialog) {
  // Copied first: dialog.window is the slot itself and is null by the time DestroyWindow needs the
  // handle.
  HWND window = dialog.window;
  rememberPlace(dialog, window);
  // Emptied before the window goes, so a closing notice that reaches forgetClosingToolDialog
  // during the destruction matches no slot.
  dialog.window = nullptr;
  DestroyWindow(window);
}

// The dialog made at its place and shown; the reason shown
// over the owner when it could not be made.
HWND open(ToolDialog dialog, HWND owner, HWND made) {
  if (!made) {
    qoErrorShow(owner);
    return nullptr;
  }
  dialog.window = made;
  ShowWindow(made, SW_SHOW);
  return made;
}

HWND openFind(HWND owner, HWND document) {
  POINT at = mainState().findAt;
  return open(findDialog(), owner, createFindDialog(owner, at.x, at.y, document));
}

HWND openCalculator(HWND owner) {
  POINT at = mainState().calculatorAt;
  return open(calculator(), owner, createCalcDialog(owner, at.x, at.y));
}

void sync(HWND dialog, HWND document, WPARAM question) {
  if (!dialog || !document) return;
  if (SendMessageA(document, DOC_QUERYAVAIL, question, 0)) {
    // SW_SHOWNA shows without activating, so the user's focus stays where it is.
    ShowWindow(dialog, SW_SHOWNA);
    PostMessageA(dialog, DOC_TOOLUPDATE, static_cast<WPARAM>(static_cast<uint32_t>(document)), 0);
  } else {
    ShowWindow(dialog, SW_HIDE);
  }
}

}  // namespace

void toggleModeless(HWND owner, int command) {
  cMainState& state = mainState();
  if (command == kFindCommand) {
    if (state.findDialog)
      close(findDialog());
    else
      openFind(owner, state.currentDocument);
  } else if (command == kCalculatorCommand) {
    if (state.calculator)
      close(calculator());
    else
      openCalculator(owner);
  }
}

void syncFindDialog(HWND document) { sync(mainState().findDialog, document, kCanFind); }

void syncQuickSelect(HWND document) { sync(mainState().quickSelect, document, kCanQuickSelect); }

void focusOrOpenCalculator(HWND owner) {
  if (HWND open = mainState().calculator)
    SetFocus(open);
  else
    toggleModeless(owner, kCalculatorCommand);
}

HWND focusOrOpenFind(HWND owner, HWND document) {
  if (HWND open = mainState().findDialog)
    SetFocus(open);
  else
    toggleModeless(owner, kFindCommand);
  // toggleModeless opens the dialog for the current document, which may differ from the one given
  // here; this binds it to the right one, or hides it.
  syncFindDialog(document);
  return mainState().findDialog;
}

HWND focusOrOpenQuickSelect(HWND owner, HWND document) {
  cMainState& state = mainState();
  if (state.quickSelect) {
    SetFocus(state.quickSelect);
    // Needed only for a dialog already open; a new one gets its document when it is created.
    syncQuickSelect(document);
    return state.quickSelect;
  }
  POINT at = state.quickSelectAt;
  return open(quickSelect(), owner, createQuickSelectDialog(owner, at.x, at.y, document));
}

void forgetClosingToolDialog(HWND dialog) {
  // A closed tool's slot is null too, so a null handle would match it in the loop below.
  if (!dialog) return;
  for (ToolDialog tool : {findDialog(), calculator(), quickSelect()}) {
    if (tool.window != dialog) continue;
    // Asked while the slot's window can still answer; the caller is closing it, so nothing is
    // destroyed here.
    rememberPlace(tool, dialog);
    tool.window = nullptr;
  }
}

void enableToolDialogs(bool enable) {
  cMainState& state = mainState();
  for (HWND dialog : {state.calculator, state.findDialog, state.quickSelect})
    if (dialog) EnableWindow(dialog, enable);
}
