// cGridMenus: the grid's pop-up menus over the header, the fields and the
// records, and their commands: sorting, quick selection, shell verbs and
// backups.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class cFindRequest;
class cTableView;

class cGridMenus {
 public:
  explicit cGridMenus(cTableView& view) : view_(view) {}
  cGridMenus(const cGridMenus&) = delete;
  cGridMenus& operator=(const cGridMenus&) = delete;

  int SortFld(int descending);
  int sortRelease();
  void OnContextMenu(int screenX, int screenY);
  void onMenuCommand(int id);
  void SelectQuick(const cFindRequest* find);
  int execShell(uint16_t verb, int showError);
  int afterSort(int ok);
  LRESULT docSortFields(int physical, const void* list);
  LRESULT docBackup();

 private:
  void popHeaderMenu(int x, int y, int column);
  void pop_fldmenu(int x, int y, int kind);
  void addRecordItems(HMENU menu);
  void quickSelect();

  cTableView& view_;
  // The column whose cell menu is up.
  int16_t menuFid = 0;
};
