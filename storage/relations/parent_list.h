// The parents of a child table as its dictionary lists them (item
// "ParentList", kind 80): per link the parent's file name (upper case, no
// folder: a parent lives in its child's folder), the number of its link
// index file, a check mark and the names of the child's link fields in the
// order that pairs them with the parent's key fields. The position of an
// item is the link's parent number.
#pragma once

#include <cstdint>
#include <vector>

#include "core/cstring.h"
#include "core/linked_list.h"
#include "core/memory.h"
#include "core/value_arrays.h"

class cTable;

constexpr int kMaxParents = 10;

class cParentItem : public cBase {
 public:
  cString name;
  int32_t indexNo = -1;
  int32_t checkMark = 0;
  cArrayStr linkFields;
};

class cParentList : public cBase {
 public:
  cParentList() {}
  ~cParentList() { removeAll(); }
  cParentList(const cParentList&) = delete;
  cParentList& operator=(const cParentList&) = delete;

  // Appends the items stored in the dictionary of the table at path (the
  // list is not emptied first). No dictionary or no item: success with
  // nothing added; an unreadable or damaged item: 0 with the message set.
  int load(const char* tablePath);
  // Writes the list as the item (upper-cased names, the current form); an
  // empty list deletes the item.
  int save(const char* tablePath);

  int count() const { return items.count(); }
  cParentItem* item(int position) const;
  // Takes ownership.
  void append(cParentItem* item);
  void remove(int position);
  void removeAll();

  // The item's bytes in the stored form, and back (every stored form is
  // read); 0 with "어미서류 정보가 없습니다." for bytes that are not a list.
  void toBytes(std::vector<unsigned char>& out) const;
  int fromBytes(const char* bytes, int length);

 private:
  cLL items;
};

// The parent number of a parent file name (with extension, compared
// without regard to case, the last item first); 0 with "어미서류가 없습니다."
// or "어미서류가 아닙니다." (the name noted as the file).
extern "C" int relGetParentNo(cTable* table, const char* parentName, int* parentNo);
// The same, in a list already read.
int relParentNoIn(const cParentList& parents, const char* parentName, int* parentNo);

// The full path of parent n: the table's folder and the parent's name.
int relParentFullName(cTable* table, int parentNo, cString& out);

// The child's link field numbers to parent n, in item order; 0 with
// "어미서류 정보가 없습니다.", "연결항목 정보가 없습니다." or
// "연결항목 이름을 서류에서 찾을 수 없습니다.", the table path noted.
int relForeignFields(cTable* table, int parentNo, cArrayInt& out);
// The same for an item of a list already read (null: no such parent).
int relForeignFieldsOf(cTable* table, const cParentItem* item, cArrayInt& out);
