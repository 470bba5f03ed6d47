// The relations between tables as their dictionaries record them, put in
// the storage engine's hands when the library starts: every open table's
// parent links (with their resolved link fields) and child list, the link
// indexes kept by record operations, the parent look-ups of link values and
// the child references that keep parent records and keys in place. Making
// and releasing links and checking them against the records:
// storage/relations/relation_links.h.
#pragma once

#include <map>
#include <memory>

#include "core/cstring.h"
#include "core/memory.h"
#include "core/value_arrays.h"
#include "storage/relations/child_list.h"
#include "storage/relations/parent_list.h"
#include "storage/tables/relations.h"

class cTableRelations : public cRelations {
 public:
  int load(cTable* table, uint16_t mode) override;
  void drop(cTable* table) override;
  void checkLinksOnOpen(cTable* table) override;
  int fillLinkFields(cTable* table, char* record, cTable* parent, long parentLogical) override;
  int rebuildLinkIndexes(cTable* table) override;
  int parentLinkKey(cTable* table, int link, cArrayInt& fields, int& indexNumber) override;
  int parentCount(cTable* table) override;
  int childCount(cTable* table) override;
  void changedLinks(cTable* table, const char* oldRecord, const char* newRecord, cArrayInt& out) override;
  cString parentFileName(cTable* table, int parentNo) override;
  cString parentFullName(cTable* table, int parentNo) override;
  int getParentPno(cTable* table, const char* record, int parentNo, long* parentPno) override;
  int checkParentKey(cTable* table, const char* record, int parentNo, HFILE parentIndex, long* parentPno) override;
  cLinkIndex* openLinkIndex(cTable* table, int parentNo) override;
  void freeLinkIndex(cLinkIndex* index) override;
  int insertLink(cLinkIndex* index, cTable* table, const char* record, long recordNumber, int parentNo) override;
  int removeLink(cLinkIndex* index, cTable* table, const char* record, long recordNumber, int parentNo) override;
  int keyIsFree(cTable* table, const char* record) override;
  cChildLinks* openChildLinks(cTable* table) override;

  // Reads the table's lists from its dictionary again (after they changed).
  int reload(cTable* table);
  // The link fields of parent n as the table's open lists resolve them;
  // null when the table has no such link or its fields do not resolve.
  const cArrayInt* linkFields(cTable* table, int parentNo);
  // The same, resolved from the dictionary into scratch for a table whose
  // lists are not held; null with the message when they do not resolve.
  const cArrayInt* fieldsFor(cTable* table, int parentNo, cArrayInt& scratch);
  // The parent list the open table holds, as read at its open or at its
  // last change of links; null for a table opened without it. Its names
  // and link fields change only through the table's single user, who holds
  // it open alone and reads it again, so that no other process changes them
  // under it.
  const cParentList* heldParents(const cTable* table);

 private:
  struct State {
    cParentList parents;
    bool parentsLoaded = false;
    // The resolved link fields per parent (empty when they do not resolve).
    std::vector<cArrayInt> fields;
    cChildList children;
    bool childrenLoaded = false;
  };
  State* stateOf(const cTable* table);
  int link(cTable* table, cLinkIndex* index, const char* record, long recordNumber, int parentNo, bool insert);

  std::map<const cTable*, std::unique_ptr<State>> states;
};

// The relations the library installs.
cTableRelations& tableRelations();

// The file name with extension of a path (a table's name in the lists).
const char* relFileNameOf(const char* path);

// The parent number under which the child at childPath links to the table
// at parentPath (its parent list searched from the last item, names
// compared without regard to case); -1 when it names no such parent.
int relChildParentNo(const char* childPath, const char* parentPath);

extern "C" {
// 1 when childPath (made a full path in the parent's folder) is one of the
// parent's children; otherwise 0 with "딸린서류가 아닙니다." and the path noted.
int dbIsChild(cTable* parent, const char* childPath);
// A new table opened on the child file for a view of one parent record's
// children: logical index empty, child-view mark set. Null on failure.
cTable* dbOpenChildFile(const char* path);
// Puts in the child's logical index the records linked to the parent
// record (in link-index order); 1 also when there are none ("해당 자료가
// 없습니다." left in the error state).
int dbSetChildIndex(cTable* child, cTable* parent, const char* parentRecord);
// Looks the record's link value to parent n up in the parent's primary-key
// index: 2 when no link field is filled, 1 with the parent's record number
// when found; 0 with "'<parent>'에서 연결 자료를 찾을 수 없습니다." (the link
// fields noted when they were compared one by one) or the open's message.
int relGetParentPno(cTable* table, const char* record, int parentNo, long* parentPno);
}
