// cFld, one field definition as the engine keeps it in memory (the eight
// words of the file's field descriptor plus the field's dictionary texts),
// and cFldList, the ordered list of them that owns its fields.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/linked_list.h"
#include "core/memory.h"
#include "storage/dictionary/lookup_list_props.h"
#include "storage/tables/record_field_flags.h"

class cFld : public cBase {
 public:
  cFld() {}
  cFld(const cFld& other, int withTexts) { set(other, withTexts); }
  cFld(const cFld&) = delete;
  cFld& operator=(const cFld&) = delete;

  void clear();
  void set(const cFld& other, int withTexts);
  // A new copy, or null when out of memory.
  cFld* duplicate(int withTexts) const;
  void setName(const char* text) { name = text; }

  // The text kept in the dictionary under the given item kind (48 to 58),
  // or null for any other kind.
  cString* textOfKind(uint16_t kind);
  const cString* textOfKind(uint16_t kind) const;

  cString name;
  uint16_t type;
  uint16_t size;
  uint16_t offset;
  uint16_t width;
  uint16_t decimals;
  uint16_t format;
  int16_t sourceField;
  uint16_t flags;
  cString comment;
  cString validation;
  cString validationMsg;
  cString beforeUpdate;
  cString afterUpdate;
  cString clickProc;
  cComboProp lookup;
};

class cFldList : public cBase {
 public:
  cFldList() {}
  ~cFldList() { removeAll(); }
  cFldList(const cFldList&) = delete;
  cFldList& operator=(const cFldList& other);

  int count() const { return list.count(); }
  cFld* item(int i) const;
  cFld* append();
  cFld* insert(int i);
  void remove(int i);
  void removeAll();
  int getIndex(const cFld* field) const;
  // Trims and checks the names; 1 when all are good, otherwise 0 with the
  // message set and the offending field's position in *badIndex.
  int checkValid(int* badIndex, int checkDuplicates);

 private:
  cLL list;
};

cFld* newFld();
cFld* newFld(const cFld& other, int withTexts);
void deleteFld(cFld* field);
cFldList* newFldList();
void deleteFldList(cFldList* list);
