// cTable: an open table. This file holds the object, the reading of its
// header and field descriptors, and the field queries; opening with user
// counting, rights, relations and triggers builds on _OpenStructure.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "core/file_name.h"
#include "core/memory.h"
#include "platform/files/file_api.h"
#include "storage/field.h"
#include "storage/table_format.h"

class cArrayInt;

class cTable : public cBase {
 public:
  cTable() {}
  ~cTable() { close(); }
  cTable(const cTable&) = delete;
  cTable& operator=(const cTable&) = delete;

  // Opens the table file shared, checks its header (see _ReadHeader) and
  // reads its field descriptors and, unless mode bit 0x0001, its field
  // texts. No users are counted and no rights worked out.
  int _OpenStructure(const char* path, uint16_t mode);
  void close();
  int isOpen() const { return file != nullptr; }
  const char* path() const { return pathName; }
  const char* dir() const { return folder; }
  HFILE fileHandle() const { return file; }
  const TABLEHEADER& headerCopy() const { return header; }
  int recSize() const { return header.recordSize; }
  int isReadOnly() const { return readOnly; }

  // Checks the file's header and copies it into the object; mode bit
  // 0x0004 skips the layout check.
  int _ReadHeader(uint16_t mode);
  int _ReadFldAll();
  int _WriteFld(const cFld* field, int i);
  int _WriteFldAll();
  int _WriteFldAll(const cFldList& list);
  int _ReadFldTextAll();
  int changeFldAttr(const cFldList& list, unsigned which);

  int fldCount() const { return header.fieldCount; }
  int fldIsValid(int i) const;
  cFld* getFld(int i) const;
  int fldName(int i, cString& out) const;
  uint16_t fldType(int i) const;
  uint16_t fldFormat(int i) const;
  int fldNo(const char* name) const;
  int fldIsNumeric(int i) const;
  int fldBlobCount() const;
  int maxFldSize() const { return largestFieldSize; }
  int fldList(cFldList& out, int withTexts) const;
  int fldComment(int i, char* buffer, int size) const;

  uint16_t fldFlag(int i) const;
  int fldSetFlag(int i, uint16_t flags);
  int fldFlagCount(uint16_t mask) const;
  int fldIsPrimary(int i) const;
  int fldPrimeCount() const { return fldFlagCount(FLD_PRIMARY); }
  // Appends the numbers of the primary-key fields in field order; 0 with
  // "기본항목이 없습니다." when there is none.
  int primeFldArr(cArrayInt& out) const;
  int fldIsForeign(int i) const;
  int fldIsIndex(int i) const;
  int fldIndexCount() const { return fldFlagCount(FLD_INDEX); }

  // Conditions kept in the table's own dictionary (kind 2).
  int conditional(const char* name, cString& out) const;
  int setConditional(const char* name, const char* text) const;

 private:
  TABLEHEADER header{};
  cFldList fields;
  cFileName pathName;
  cString folder;
  HFILE file = nullptr;
  int readOnly = 0;
  int largestFieldSize = 0;
};

// The numbers of the indexed fields in field order (when out is given);
// returns their count.
int listIndexedFields(const cTable* table, cArrayInt* out);
// 1 with "항목 번호가 이상합니다." when a number is not a field of the table.
int fldArrHasInvalid(const cTable* table, const cArrayInt& numbers);

extern "C" {
// The table when the pointer is not null; null with "Table handle이 없습니다.".
cTable* checkTableHandle(cTable* table);
// 1 when the 2 bytes at offset 0 are "YB"; otherwise 0 with
// "서류의 구조가 잘못 되었습니다.".
int IsTableFile(HFILE file);
// The file size that count records need.
long dbGetSize(cTable* table, long count);
int dbGetDataOffset(cTable* table, long* offset);
}
