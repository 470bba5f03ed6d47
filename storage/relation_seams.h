// What the record and key operations need of a table's parent and child
// links. The relations install these hooks; while a hook is empty the table
// has no parents and no children, so nothing is checked and no link index
// is kept.
#pragma once

#include "core/cstring.h"
#include "platform/files/file_api.h"

class cArrayInt;
class cTable;
// The link index of one child table for one of its parents, open for one
// record operation (made and freed through the hooks below).
class cLinkIndex;

struct cRelationSeams {
  // The number of parent links of the table (at most 10).
  int (*parentCount)(cTable* table) = nullptr;
  // The number of child tables that link to the table.
  int (*childCount)(cTable* table) = nullptr;
  // The parent numbers whose link fields differ between the two records,
  // ascending (bytes compared with case).
  int (*changedLinks)(cTable* table, const char* oldRecord, const char* newRecord, cArrayInt& out) = nullptr;
  // The parent table's file name (for messages) and full path.
  cString (*parentFileName)(cTable* table, int parentNo) = nullptr;
  cString (*parentFullName)(cTable* table, int parentNo) = nullptr;
  // Looks the record's link value up in the parent's primary-key index,
  // opened here for reading: 2 no link field filled, 1 found, 0 not found
  // or the index could not be opened (message set).
  int (*getParentPno)(cTable* table, const char* record, int parentNo, long* parentPno) = nullptr;
  // The same in a primary-key index of the parent the caller holds open.
  int (*checkParentKey)(cTable* table, const char* record, int parentNo, HFILE parentIndex, long* parentPno) = nullptr;
  // Opens the link index of a parent link for writing; null with the
  // message when it cannot be opened.
  cLinkIndex* (*openLinkIndex)(cTable* table, int parentNo) = nullptr;
  void (*freeLinkIndex)(cLinkIndex* index) = nullptr;
  // Inserts or removes the record's link entry; 1 or 0 with the message.
  int (*insertLink)(cLinkIndex* index, cTable* table, const char* record, long recordNumber, int parentNo) = nullptr;
  int (*removeLink)(cLinkIndex* index, cTable* table, const char* record, long recordNumber, int parentNo) = nullptr;
  // Whether child records use the primary key of the record: 1 when none
  // does; 0 with "딸린서류에 연결되어 있는 자료입니다." when one does, or
  // with "딸린서류의 Index를 열 수 없습니다." when a child's link index
  // cannot be opened.
  int (*keyIsFree)(cTable* table, const char* record) = nullptr;
};

cRelationSeams& relationSeams();

// The hooks above with the empty cases answered.
int relParentCount(cTable* table);
int relChildCount(cTable* table);
