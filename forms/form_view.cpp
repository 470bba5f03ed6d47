// cFormView: the object's life, its window procedure, the start of its
// live state and the errors it shows after the message at hand.
#include "forms/form_view.h"

#include "controls/frame.h"
#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/notification.h"
#include "forms/form_header.h"
#include "forms/form_print_block.h"
#include "forms/user_item.h"
#include "language/actions/macro.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "storage/tables/table.h"

// Carries a form view from construction to the end of its window. FormViewProc stores the view in
// the window at WM_CREATE, later messages reach wndProc through that pointer, and WM_DESTROY
// deletes the view. initView needs the window to exist. deferError and onShowError carry one error
// at a time across a posted message, in errorPending and errorText.
cFormView::cFormView() { kind = VIEW_FORM; }

cFormView::~cFormView() {
  delete detachedFrame;
  delete previewer.printBlock;
  deleteFormHeader(form);
}

uint16_t cFormView::viewType() { return preview ? VIEW_FORM_PREVIEW : VIEW_FORM; }

const char* cFormView::filename() const { return frame ? frame->docfile() : cFR::filename(); }

uint16_t cFormView::formStyle() const { return form ? static_cast<uint16_t>(form->formStyle) : 0; }

void cFormView::setFocus() {
  if (!preview && focused && focused->window) {
    SetFocus(focused->window);
    return;
  }
  // Without a focused control the view's own window takes the keys; the activation notice goes out
  // even when it already had them.
  if (GetFocus() != hwnd)
    SetFocus(hwnd);
  qoNotifyActivated(hwnd);
}

void cFormView::deferError() {
  if (errorPending)
    return;
  errorPending = 1;
  // The text is copied now because the error state may change before the posted message arrives.
  errorText = qoErrorGetMsg();
  PostMessageA(hwnd, FORM_SHOWERROR, 0, 0);
}

void cFormView::onShowError() {
  if (errorText.length()) {
    setFocus();
    qoErrorSetMsg(errorText);
    qoErrorShow(hwnd);
    errorText = "";
  }
  // Cleared only after the box closes, so an error deferred while it is open is dropped.
  errorPending = 0;
}

void cFormView::initView(int firstStart, const char* macroName) {
  errorPending = 0;
  errorText = "";
  if (firstStart)
    binding.prepareItems();
  // The form starts at its origin: its controls are placed from it (a
  // preview at full size leaves its own scroll position here).
  scrollX = 0;
  scrollY = 0;
  itemControls.createControls(firstStart);
  binding.showRecord(curRno(), firstStart);
  surface.updateScrollBars();
  focused = nullptr;
  focusOrder.focusFirst();
  if (!firstStart)
    return;
  cNoti recno;
  recno.value = static_cast<int32_t>(curRno());
  recno.send(hwnd, NOTI_RECNO);
  if (macroName && *macroName) {
    cMacro macro;
    cEvent event;
    if (!actionRunner.findMacro(macro, macroName) || !actionRunner.runMacroSteps(macro, &event))
      deferError();
  }
  // Read after the macro, so the frame shows the record the macro left current.
  if (frame && frame->wnd()) {
    frame->setEntry(entries());
    frame->setRecNo(curRno());
  }
}

extern "C" LRESULT CALLBACK FormViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      auto* view = static_cast<cFormView*>(create->lpCreateParams);
      if (view)
        view->attach(window);
      SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(view));
      return 0;
    }
    case WM_DESTROY: {
      auto* view = reinterpret_cast<cFormView*>(GetWindowLongPtrA(window, 0));
      if (view) {
        // onDestroy runs while the pointer is still stored, so messages it causes reach the view.
        // Clearing it before the delete sends later ones, such as WM_NCDESTROY, to DefWindowProcA.
        view->onDestroy();
        SetWindowLongPtrA(window, 0, 0);
        delete view;
      }
      return 0;
    }
    case WM_IME_STARTCOMPOSITION:
    case WM_IME_SETCONTEXT: return 0;
    default: break;
  }
  // Null before WM_CREATE has stored the view and after WM_DESTROY has cleared it.
  auto* view = reinterpret_cast<cFormView*>(GetWindowLongPtrA(window, 0));
  return view ? view->wndProc(message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}
