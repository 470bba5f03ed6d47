#include "shell/view_menus.h"

#include "core/error_state.h"
#include "core/messages.h"
#include "core/notification.h"
#include "language/actions/action.h"
#include "platform/window/menus.h"
#include "shell/view.h"
#include "storage/dictionary/dictionary.h"

namespace {

// A definition name, with its "F:" or "T:" place, read through the view.
cMenuLookup lookupThrough(cView* view) {
  return [view](const char* name, cMenu& out) {
    cString bare;
    const int inTable = dicWhereByViewKind(view->viewType(), view->hasBaseTable(), name, bare);
    return view->menuData(inTable ? 1 : 0, bare, out, 0);
  };
}

// A new build of the named definition, or null with the error shown over
// the view (nothing of it kept).
std::unique_ptr<cMenuBuild> built(cView* view, const char* name, bool bar) {
  auto build = std::make_unique<cMenuBuild>();
  if (build->build(name, bar, lookupThrough(view))) return build;
  qoErrorShow(view->wnd());
  return nullptr;
}

}  // namespace

int viewSetMenus(cView* view, cViewMenus& menus, const char* name) {
  std::unique_ptr<cMenuBuild> next = built(view, name, true);
  if (!next) return 0;
  menus.bar = std::move(next);
  cNoti noti;
  noti.value = static_cast<int32_t>(static_cast<uint32_t>(menus.bar->menu()));
  noti.send(view->wnd(), NOTI_MENUS);
  return 1;
}

void viewFreeMenus(cViewMenus& menus) { menus.bar.reset(); }

int viewShowPopupMenu(cView* view, cViewMenus& menus, const char* name) {
  std::unique_ptr<cMenuBuild> next = built(view, name, false);
  if (!next) return 0;
  menus.popup = std::move(next);
  TrackPopupMenu(menus.popup->menu(), TPM_RIGHTBUTTON, menus.popupAt.x, menus.popupAt.y, 0, view->wnd(), nullptr);
  // The window menus go; the definitions stay, so that the command that
  // arrives is still found.
  DestroyMenu(menus.popup->release());
  return 1;
}

int getActionFromMenu(cString& text, cAction* action, const cViewMenus& menus, uint16_t command, int popup) {
  if (!action) return qoErrorSetMsg(kMsgNoActionBuffer);
  const cMenuBuild* build = (popup ? menus.popup : menus.bar).get();
  const cMenuItem* entry = build ? build->command(command) : nullptr;
  if (!entry) return 0;
  text = entry->text;
  *action = entry->action;
  return 1;
}
