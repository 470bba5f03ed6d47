// cTable: an open table: its file and header, its fields, the users and
// the rights of this open, the whole-file lock, and the logical order its
// records stand in. The work on the records is done by the table's parts,
// each in the folder of its job, reached through the accessors below:
// records() (reads, writes, locks, deletes, appends), values() (field
// values of record buffers and aggregates), blobs() (the ".ED" store),
// triggers(), key() (the primary key), selection() (selections and
// sorts), parents() (parent tables opened on the table's behalf) and
// rewrites() (packs, copies, pastes, projections). Opening with user
// counting, rights, relations and triggers builds on _OpenStructure.
#pragma once

#include <cstdint>

#include "core/buffer.h"
#include "core/cstring.h"
#include "core/file_name.h"
#include "core/memory.h"
#include "platform/files/file_api.h"
#include "storage/tables/field.h"
#include "storage/tables/logical_order.h"
#include "storage/tables/table_format.h"
#include "storage/tables/table_part.h"

class cArrayInt;
class cFieldValues;
class cParentTables;
class cTableBlobs;
class cTableKey;
class cTableRecords;
class cTableRewrites;
class cTableSelection;
class cTableTriggers;
struct cTableBatchState;

class cTable : public cBase {
 public:
  cTable() {}
  ~cTable();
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

  // Opening with users and rights, relations, indexes and triggers, which
  // finishes and converts what it finds first
  // (storage/repair/table_opening.cpp); header counters, busy state and
  // backups (storage/tables/table_open.cpp).
  int open(const char* path);
  int open(const char* path, uint16_t mode);
  long entries() const;
  // The physical records of the file as this table knows them: the header
  // count read at open, under the append lock and by rereadEntries (not at
  // every call: another user's appends are taken in at those moments),
  // with the records an open batch appended.
  long entriesFile() const;
  // Reads the header count from the file; entriesFile() after it.
  long rereadEntries();
  int setFileEntries(long n);
  long deletedCount() const;
  long setDeletedCount(long n);
  char* recPtr(char* buffer, long i) const { return buffer + i * static_cast<long>(recSize()); }
  long curRno() const { return currentRecord; }
  void setCurRno(long n) { currentRecord = n; }
  int workSet(int state);
  void workFree(int previous);
  int backup(int withBlobs);
  int backup(uint16_t operationBits, int withBlobs);
  void* serverLinkHandle() const { return serverLink; }
  int isChildView() const { return childView; }
  void setChildView(int flag) { childView = flag; }

  // Locks, users and rights (storage/tables/table_users.cpp).
  int isLocked() const;
  int lockAll();
  int unlockAll();
  int isSingleUser() const;
  // Whether the disk holds the user counter with this open counted in (a
  // flush of the file came after it): until the open closes, the disk then
  // says that a user has the table open, and an open that finds it so
  // with nobody else there knows a user ended without closing.
  bool userCountDurable() const { return userCounted && userCountFlushed; }
  int hasSupervisor() const;
  int isSupervisor() const { return rights == 0xFFFF; }
  uint16_t userRight() const { return rights; }
  int isIdle() const;

  // The batch open on the table (storage/tables/table_batch_state.h, run
  // by storage/records/table_batch.h), or null.
  cTableBatchState* batch() const { return batchState; }
  // Counts the changes to the stored records made through this object (a
  // record written, its lock mark, a pack, an empty, the file replaced,
  // a batch written out): whoever keeps records read earlier compares it
  // to know whether they may still be used. Not the logical order.
  uint64_t changeCount() const { return changes; }
  void noteChange() { ++changes; }

  // The logical order of the records: the logical index and the levels of
  // selections (storage/tables/logical_order.h).
  cLogicalOrder& order() const { return logicalOrder; }
  // Conditions kept in the table's own dictionary (kind 2).
  int conditional(const char* name, cString& out) const;
  int setConditional(const char* name, const char* text) const;

  // The table's parts, each made on first use and kept until the table
  // goes; close() lets each drop what it holds of the file.
  cTableRecords& records() const;      // storage/records/table_records.h
  cFieldValues& values() const;        // storage/tables/field_values.h
  cTableBlobs& blobs() const;          // storage/tables/blob_values.h
  cTableTriggers& triggers() const;    // storage/records/table_triggers.h
  cTableKey& key() const;              // storage/indexes/primary_key.h
  cTableSelection& selection() const;  // storage/sorting/table_selection.h
  cParentTables& parents() const;      // storage/relations/parent_tables.h
  cTableRewrites& rewrites() const;    // storage/rewrites/table_rewrites.h

 private:
  // The part in a slot, made on first use.
  template <class Part>
  Part& part(TablePartSlot slot) const {
    if (!parts[slot]) parts[slot] = new Part(const_cast<cTable&>(*this));
    return static_cast<Part&>(*parts[slot]);
  }

  TABLEHEADER header{};
  cFldList fields;
  cFileName pathName;
  cString folder;
  HFILE file = nullptr;
  int readOnly = 0;
  int largestFieldSize = 0;
  // The header's record count as last read or written by this table.
  long fileRecords = 0;
  cTableBatchState* batchState = nullptr;
  uint64_t changes = 0;

  friend class cTableBatch;
  friend int tableBatchWriteOut(cTable* table);
  friend int tableBatchClose(cTable* table);
  friend long tableBatchAppendAt(cTable* table);
  friend void endBatchState(cTable* table, cTableBatchState* batch);
  // The parts work on the open file under the table's own state.
  friend class cTableRecords;
  friend class cTableBlobs;
  friend class cTableKey;
  friend class cLogicalOrder;
  friend int convertTableTo301(cTable* table);
  friend int replaceTableFile(cTable* table, const char* rewritten, int staleIndexes);

  void* serverLink = nullptr;
  mutable cLogicalOrder logicalOrder{*this};
  uint16_t rights = 0;
  long currentRecord = 0;
  int busyState = 0;
  int childView = 0;
  // Whether this open raised the file's user counter.
  bool userCounted = false;
  bool userCountFlushed = false;
  mutable cTablePart* parts[TABLE_PART_SLOTS] = {};
};

// The numbers of the indexed fields in field order (when out is given);
// returns their count.
int listIndexedFields(const cTable* table, cArrayInt* out);
// 1 with "항목 번호가 이상합니다." when a number is not a field of the table.
int fldArrHasInvalid(const cTable* table, const cArrayInt& numbers);

extern "C" {
// A new closed table (null when out of memory); deleting closes it first
// (null allowed).
cTable* new_cTable(void);
void delete_cTable(cTable* table);
// The table when the pointer is not null; null with "Table handle이 없습니다.".
cTable* checkTableHandle(cTable* table);
// 1 when the 2 bytes at offset 0 are "YB"; otherwise 0 with
// "서류의 구조가 잘못 되었습니다.".
int IsTableFile(HFILE file);
// Deletes every parent table held in the table's slots and empties them.
void closeParentTables(cTable* table);
// The file size that count records need.
long dbGetSize(cTable* table, long count);
int dbGetDataOffset(cTable* table, long* offset);
}
