// The form's own menus at work: the bar the main window shows while the
// form is current, and the commands chosen in it or in a popup the form
// opened.
// Exercised by tests/forms/form_menus_test.cpp.
#include <string>
#include <vector>

#include "core/document_messages.h"
#include "core/error_state.h"
#include "core/event.h"
#include "core/made_files.h"
#include "core/messages.h"
#include "forms/form_view.h"
#include "language/actions/action.h"
#include "language/actions/menu_build.h"
#include "services/message_boxes.h"
#include "shell/view_menus.h"

HMENU cFormView::menuHandle() const { return menus.bar ? menus.bar->menu() : nullptr; }

void cFormView::menuCommand(uint16_t command, int) {
  // The id tells where the entry was built: bars number from 50000,
  // popups from 1000.
  const int popup = command < kMenuBarFirstId ? 1 : 0;
  cString text;
  cAction action;
  if (!getActionFromMenu(text, &action, menus, command, popup)) return;
  if (action.type() != ACT_NONE) {
    cEvent event;
    // The files the entry writes for the person (an export) are said once
    // it is over, with where they are.
    qoMadeFilesWatch(true);
    int ran = actionRunner.run_action(&action, &event, 0, 0);
    qoMadeFilesWatch(false);
    std::vector<std::string> made = qoMadeFilesTake();
    if (!ran) {
      qoErrorShow(hwnd);
    } else if (!made.empty()) {
      cString text = kMsgGridExportMade;
      for (const std::string& path : made) text << "\n" << path.c_str();
      MbOK(hwnd, text);
    }
    return;
  }
  if (text.isBlank()) return;
  cEvent event(EVENT_COMMAND, "");
  event.setCommand(text);
  event.setValue(0);
  SendMessageA(hwnd, DOC_EVENT, 0, reinterpret_cast<LPARAM>(&event));
}
