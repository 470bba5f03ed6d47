// Building user menu definitions into window menus: a menu bar (command
// ids from 50000 up, below which the main window's own commands lie) or a
// popup (ids from 1000 up), popup entries built recursively from the
// definitions they name; and finding the entry of a chosen command id.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "language/actions/menu.h"
#include "platform/wintypes.h"

// Window menus the list owns: removing an entry, or destroying the list,
// destroys the window menu.
class cMenuHandleList {
 public:
  cMenuHandleList() {}
  ~cMenuHandleList() { removeAll(); }
  cMenuHandleList(const cMenuHandleList&) = delete;
  cMenuHandleList& operator=(const cMenuHandleList&) = delete;

  int count() const { return static_cast<int>(handles_.size()); }
  // Null out of range.
  HMENU item(int index) const;
  // A new empty popup window menu, owned by the list; null when none could
  // be made.
  HMENU createPopup();
  void append(HMENU menu) { handles_.push_back(menu); }
  void remove(int index);
  void removeAll();
  // Gives up ownership of every window menu (a menu bar set on a window
  // is destroyed with the window).
  void release() { handles_.clear(); }

 private:
  std::vector<HMENU> handles_;
};

// Finds a definition by name (with the "F:" and "T:" rule of where it
// lives): 1 with the definition in out, or 0 with the message.
using cMenuLookup = std::function<int(const char* name, cMenu& out)>;

constexpr UINT kMenuBarFirstId = 50000;
constexpr UINT kMenuPopupFirstId = 1000;
// One build holds at most this many definitions.
constexpr int kMenuBuildMaxMenus = 100;

class cMenuBuild {
 public:
  // Builds the definition of that name into a menu bar (bar true) or a
  // popup. 1, or 0 with the message and the task "Load menu" (nothing
  // built is kept).
  int build(const char* name, bool bar, const cMenuLookup& lookup);
  // The window menu built (owned by the build until release()), or null.
  HMENU menu() const { return root_; }
  // The command entry of a command id (popup entries and separators never
  // match), or null.
  const cMenuItem* command(UINT id) const;
  // Hands the window menus to the caller (a menu bar set on a window);
  // the definitions stay for command().
  HMENU release();
  // Destroys what was built.
  void clear();

 private:
  int buildMenu(const char* name, HMENU into, const cMenuLookup& lookup);

  std::vector<std::unique_ptr<cMenu>> definitions_;
  cMenuHandleList handles_;
  HMENU root_ = nullptr;
  UINT nextId_ = 0;
};
