// cGridDocuments: the document messages the frame, the application and
// the language send the grid: moves, finds, deletions by range and by
// condition, selections, drops, queries of what is available and closing.
// Exercised by tests/tableview/table_view_test.cpp.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class cFindRequest;
class cNoti;
class cTableView;

class cGridDocuments {
 public:
  explicit cGridDocuments(cTableView& view) : view_(view) {}
  cGridDocuments(const cGridDocuments&) = delete;
  cGridDocuments& operator=(const cGridDocuments&) = delete;

  // Document messages.
  LRESULT onDocMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT docMoveRecord(long record);
  int commitsFirst();

 private:
  LRESULT onDocNotify(WPARAM code, cNoti* noti);
  LRESULT OnDocQueryAvail(WPARAM code);
  LRESULT docFind(cFindRequest* find);
  LRESULT queryClose();
  LRESULT docDeleteAll(int deleteFlag);
  LRESULT docDeleteIf(int deleteFlag, const char* condition);
  LRESULT docMoveFld(int field);
  void selectRecords(UINT message);
  LRESULT docDrop(WPARAM kind, const void* drop);

  cTableView& view_;
};
