// What opening, closing, record and key operations need of the relations
// between tables: the parent links of a table with their link indexes, and
// the child tables that link to it. The library installs the relations its
// tables' dictionaries record (storage/relations/table_relations.h) when it starts;
// this class itself is the answer of tables that have no links at all:
// no parents, no children, and no parent record or link index to give.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "platform/files/file_api.h"

class cArrayInt;
class cTable;
// The link index of one child table for one of its parents, open for one
// record operation; the relations in place hand out their own kind.
class cLinkIndex {
 public:
  virtual ~cLinkIndex() = default;
};

// The link indexes of every child of one parent table, open for one
// record operation. These relations ask keyIsFree for each record; the
// installed ones keep the child indexes open.
class cChildLinks {
 public:
  explicit cChildLinks(cTable* parent) : parent(parent) {}
  virtual ~cChildLinks() = default;
  // 1 with "딸린서류에 연결되어 있는 자료입니다." when a child record uses
  // the primary key of the parent's record; 0 otherwise.
  virtual int isReferenced(const char* parentRecord);

 protected:
  cTable* parent;
};

class cRelations {
 public:
  virtual ~cRelations() = default;

  // Loads the parent list (unless mode 0x0008) and the child list (unless
  // mode 0x0010) of a table being opened; 1, or 0 to fail the open.
  virtual int load(cTable* table, uint16_t mode);
  virtual void drop(cTable* table);
  // The check of parent links marked for it; failures are shown, the open
  // goes on.
  virtual void checkLinksOnOpen(cTable* table);
  // Fills the link fields of a new record from the parent's record.
  virtual int fillLinkFields(cTable* table, char* record, cTable* parent, long parentLogical);
  // Rebuilds the parent-link index files of a table.
  virtual int rebuildLinkIndexes(cTable* table);
  // Parent link i of the table as its link index knows it: the link fields
  // in the order of the link's field-name list and the link's index
  // number. 1, 0 when the fields do not resolve (message set), -1 when the
  // table has no link i.
  virtual int parentLinkKey(cTable* table, int link, cArrayInt& fields, int& indexNumber);

  // The number of parent links of the table (at most 10).
  virtual int parentCount(cTable* table);
  // The number of child tables that link to the table.
  virtual int childCount(cTable* table);
  // The parent numbers whose link fields differ between the two records,
  // ascending (bytes compared with case).
  virtual void changedLinks(cTable* table, const char* oldRecord, const char* newRecord, cArrayInt& out);
  // The parent table's file name (for messages) and full path.
  virtual cString parentFileName(cTable* table, int parentNo);
  virtual cString parentFullName(cTable* table, int parentNo);
  // Looks the record's link value up in the parent's primary-key index,
  // opened here for reading: 2 no link field filled, 1 found, 0 not found
  // or the index could not be opened (message set).
  virtual int getParentPno(cTable* table, const char* record, int parentNo, long* parentPno);
  // The same in a primary-key index of the parent the caller holds open.
  virtual int checkParentKey(cTable* table, const char* record, int parentNo, HFILE parentIndex, long* parentPno);
  // Opens the link index of a parent link for writing; null with the
  // message when it cannot be opened.
  virtual cLinkIndex* openLinkIndex(cTable* table, int parentNo);
  virtual void freeLinkIndex(cLinkIndex* index);
  // Inserts or removes the record's link entry; 1 or 0 with the message.
  virtual int insertLink(cLinkIndex* index, cTable* table, const char* record, long recordNumber, int parentNo);
  virtual int removeLink(cLinkIndex* index, cTable* table, const char* record, long recordNumber, int parentNo);
  // Whether child records use the primary key of the record: 1 when none
  // does; 0 with "딸린서류에 연결되어 있는 자료입니다." when one does, or
  // with "딸린서류의 Index를 열 수 없습니다." when a child's link index
  // cannot be opened.
  virtual int keyIsFree(cTable* table, const char* record);
  // Opens the link indexes of every child of the table for reading; null
  // with "딸린서류의 Index를 열 수 없습니다." when one cannot be opened.
  virtual cChildLinks* openChildLinks(cTable* table);
};

// The relations in place; never null.
cRelations& relations();
// Puts relations in place (null: the ones of no links); returns the ones
// that were there, for a caller that puts them back.
cRelations* setRelations(cRelations* installed);

// Shorthands for the counts.
int relParentCount(cTable* table);
int relChildCount(cTable* table);
