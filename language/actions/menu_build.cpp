// Exercised by tests/language/actions/menu_test.cpp.
#include "language/actions/menu_build.h"

#include "core/error_state.h"
#include "core/messages.h"
#include "platform/window/menus.h"

// Turns a named menu definition into a window menu and finds the entry behind a chosen command id.
// A build first clears the last one, creates the root and fills it recursively, looking up the
// definition each popup entry names. Window menus and definitions sit in separate lists: release
// gives up the window menus alone, so command ids still resolve until the next build or clear.
HMENU cMenuHandleList::item(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return handles_[static_cast<size_t>(index)];
}

HMENU cMenuHandleList::createPopup() {
  HMENU menu = CreatePopupMenu();
  if (menu) handles_.push_back(menu);
  return menu;
}

void cMenuHandleList::remove(int index) {
  if (index < 0 || index >= count()) return;
  DestroyMenu(handles_[static_cast<size_t>(index)]);
  handles_.erase(handles_.begin() + index);
}

void cMenuHandleList::removeAll() {
  while (count() > 0) remove(count() - 1);
}

int cMenuBuild::build(const char* name, bool bar, const cMenuLookup& lookup) {
  clear();
  nextId_ = bar ? kMenuBarFirstId : kMenuPopupFirstId;
  if (bar) {
    root_ = CreateMenu();
    if (root_) handles_.append(root_);
  } else {
    root_ = handles_.createPopup();
  }
  if (!root_ || !buildMenu(name, root_, lookup)) {
    clear();
    qoErrorSetTask(kMsgTaskLoadMenu);
    return 0;
  }
  return 1;
}

int cMenuBuild::buildMenu(const char* name, HMENU into, const cMenuLookup& lookup) {
  // Popups that name each other end at the bound instead of recursing
  // without end.
  if (static_cast<int>(definitions_.size()) >= kMenuBuildMaxMenus) return qoErrorSetMsg(kMsgMenuTooManyMenus);
  auto definition = std::make_unique<cMenu>();
  if (!lookup(name ? name : "", *definition)) return 0;
  cMenu* menu = definition.get();
  // Kept before the entries are walked, so that nested calls count it towards the bound, which
  // covers the whole build and not the depth. The menu pointer stays good when the vector grows,
  // since only the owning pointers move.
  definitions_.push_back(std::move(definition));
  bool anyEntry = false;
  for (int i = 0; i < menu->count(); ++i) {
    cMenuItem* entry = menu->item(i);
    if (entry->isSeparator()) {
      AppendMenuA(into, MF_SEPARATOR, 0, nullptr);
    } else if (entry->isPopup()) {
      if (entry->caption.isBlank()) return qoErrorSetMsg(kMsgNoPopupMenuName);
      HMENU popup = handles_.createPopup();
      if (!popup) return qoErrorSetMsg(kMsgOutOfMemory);
      if (!buildMenu(entry->action.name(), popup, lookup)) return 0;
      AppendMenuA(into, MF_POPUP | MF_STRING, static_cast<UINT_PTR>(popup.id), entry->caption);
      anyEntry = true;
    } else {
      if (entry->caption.isBlank()) return qoErrorSetMsg(kMsgNoMenuItemName);
      // Ids run on through nested popups: a bar with command A, a popup holding B and C, then D
      // gives them 50000, 50001, 50002 and 50003.
      entry->commandId = static_cast<uint16_t>(nextId_++);
      UINT flags = MF_STRING | (entry->flags & ~static_cast<UINT>(MENUITEM_POPUP | MENUITEM_SEPARATOR));
      AppendMenuA(into, flags, entry->commandId, entry->caption);
      anyEntry = true;
    }
  }
  // Separators do not count: a popup made only of them fails the whole build.
  if (!anyEntry) return qoErrorSetMsg(kMsgNoMenuItem);
  return 1;
}

const cMenuItem* cMenuBuild::command(UINT id) const {
  for (const auto& menu : definitions_) {
    for (int i = 0; i < menu->count(); ++i) {
      const cMenuItem* entry = menu->item(i);
      if (entry->isCommand() && entry->commandId == id) return entry;
    }
  }
  return nullptr;
}

HMENU cMenuBuild::release() {
  HMENU root = root_;
  handles_.release();
  root_ = nullptr;
  return root;
}

void cMenuBuild::clear() {
  // A popup appended into another menu goes with it: destroy the root and
  // the menus not inside it.
  handles_.removeAll();
  definitions_.clear();
  root_ = nullptr;
}
