// User menus: a definition (cMenu) is a named, ordered list of entries; an
// entry is a command with a caption and an action, a separator, or a popup
// entry that opens another definition by name. Definitions are stored as
// the menu buffer (version 100) in a table's dictionary and in a form's
// list of named menus.
#pragma once

#include <cstdint>

#include "core/buffer.h"
#include "core/cstring.h"
#include "language/actions/action.h"
#include "language/actions/step_list.h"

// The window-menu flags a stored entry carries.
enum : uint16_t {
  MENUITEM_POPUP = 0x0010,
  MENUITEM_SEPARATOR = 0x0800,
};

class cMenuItem : public cBase {
 public:
  cMenuItem() {}
  cMenuItem(const cMenuItem& other) = default;
  explicit cMenuItem(const cMenuItem* other) : cMenuItem(*other) {}
  cMenuItem& operator=(const cMenuItem& other) = default;

  // "Separator", "Popup" or "Menu Item" (the separator bit is tested first).
  const char* typeString() const;
  bool isSeparator() const { return (flags & MENUITEM_SEPARATOR) != 0; }
  bool isPopup() const { return !isSeparator() && (flags & MENUITEM_POPUP) != 0; }
  bool isCommand() const { return !isSeparator() && !isPopup(); }

  cString caption;
  uint16_t flags = 0;
  // The id the entry got when its definition was last built into a window
  // menu.
  uint16_t commandId = 0;
  // The command's action; for a popup entry, its name names the definition
  // that forms the popup.
  cAction action;
  // Sent to the form as the command of a command event when the action is
  // of type 0.
  cString text;
};

class cMenu : public cStepList<cMenuItem> {
 public:
  // Empties the buffer; a menu with entries is written in the version-100
  // form, sized exactly.
  void toBuffer(cBuffer& buffer) const;
  // Reads a buffer of either form (the name stays); false when it ends
  // early, the entries read until then kept and not renewed.
  bool fromBuffer(const cBuffer& buffer);
};

class cMenuList : public cNamedList<cMenu> {
 public:
  cMenuList();
};
