// cTable: an open table. This file holds the object, the reading of its
// header and field descriptors, and the field queries; opening with user
// counting, rights, relations and triggers builds on _OpenStructure.
#pragma once

#include <cstdint>

#include "core/buffer.h"
#include "core/cstring.h"
#include "core/file_name.h"
#include "core/memory.h"
#include "platform/files/file_api.h"
#include "storage/tables/field.h"
#include "storage/tables/table_format.h"

class cArrayInt;
class cBlobData;
class cCopyToFile;
class cImage;
class cPasteFromFile;
class cSorti;
class cVarList;
struct DELETEINFO;
struct cTableBatchState;

// The trigger slots of a table, in the order the table keeps them.
enum TriggerSlot : int {
  TRIGGER_DEFAULT_VALUES = 0,   // "DefVals"
  TRIGGER_BEFORE_SAVE = 1,      // "BeforeSaveRecord"
  TRIGGER_AFTER_SAVE = 2,       // "RecordTrigger"
  TRIGGER_AFTER_DELETE = 3,     // "AfterDeleteRecord"
  TRIGGER_AFTER_UNDELETE = 4,   // "AfterUndeleteRecord"
  TRIGGER_AFTER_ANY_FIELD = 5,  // "*"
  TRIGGER_SLOTS = 6
};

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

  // Opening with users and rights, closing, header counters, busy state
  // and backups (storage/tables/table_open.cpp).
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

  // Logical index and selection levels (storage/indexes/logical_index.cpp,
  // storage/sorting/selection_levels.cpp).
  int selected() const { return selectionDepth; }
  const cArrayInt* logicalIndex() const { return logicalIdx; }
  int siCreate();
  void siDestroy();
  long siPno(long index) const;
  int siPno(long index, long* out, long n) const;
  int siSetPno(long index, long pno);
  int siSetPno(long index, const long* values, long n);
  int siRno(long pno, long* index) const;
  int siAppend(long pno);
  int siInsert(long index, int n);
  int siEmpty();
  int siPushLevel(const cArrayInt& result);
  int unselect();
  int unselectAll();
  int reorderWithSI();
  int shuffle();
  int invert();

  // Sorting (storage/sorting/table_sort.cpp): the logical order by up to 20
  // fields, by one field (through its index where that gives the same
  // order), and the records of the file rewritten in a new order.
  int sort(const cSorti& keys);
  int sortFld(int field, int descending);
  int sortFile(const cSorti& keys);

  // Selections (storage/sorting/table_select.cpp): each pushes its result as a new
  // level; 1, or 0 with the message and nothing pushed.
  int recSelectRange(long first, long last, long* count);
  int recSelectGroup(const char* names);
  int recSelectIf(const char* condition, void* view, cVarList* locals, long* count, long* count2, int allowEmpty);
  int recSelectDeleted(int deleted, long* count);
  int recSelectNull();
  int recSelectQuick(const char* text, int field, int flags);

  // Cuts the file to the records its header counts (the caller holds the
  // whole-file lock) (storage/repair/table_repair.cpp).
  int shrinkFileSize();

  // Records (storage/records/record_io.cpp, storage/records/record_locks.cpp).
  int recRead(char* buffer, long logical);
  long recRead(char* buffer, long logical, long count);
  int recReadWithPno(char* buffer, long logical);
  long recReadWithPno(char* buffer, long logical, long count);
  int recIsDeleted(long logical);
  // Writes count records at a physical number. The deleted and locked
  // bits stored for a record already in the file are kept (another user
  // may have set them since the buffer was read), except the bits of
  // ownFlags, which the writer sets itself.
  int recWriteP(char* buffer, long physical, long count, unsigned char ownFlags = 0);
  int recLock(long logical);
  int recUnlock(long logical);
  int recIsLocked(long logical);
  void recNewDef(char* buffer) const;
  int recNew(char* buffer);
  int recNewEx(char* buffer, cTable* parent, long parentLogical);
  long refreshEntries();

  // Deleting and undeleting records (storage/records/record_delete.h): one record,
  // the records first ... last (both -1: all), those a condition text holds
  // for, and those of a condition stored in the table's dictionary.
  int recDelete(long n);
  int recUndelete(long n);
  int recDelete(long first, long last, DELETEINFO* info);
  int recUndelete(long first, long last, DELETEINFO* info);
  int recDeleteIf(const char* condition, cVarList* variables, DELETEINFO* info);
  int recUndeleteIf(const char* condition, cVarList* variables, DELETEINFO* info);
  int recDeleteStored(const char* name, cVarList* variables, DELETEINFO* info);
  int recUndeleteStored(const char* name, cVarList* variables, DELETEINFO* info);

  // Packing away the deleted records (out: how many) and emptying the
  // table (storage/rewrites/table_pack.h).
  int pack(long* removed = nullptr);
  int empty();

  // Copies and projections into other tables (storage/rewrites/table_copies.h):
  // copying records into another table file, appending them into an open
  // table, appending the records of another table file into this one
  // (those a condition holds for; out is set to -1), and projecting chosen
  // fields (null or empty: all) into a new table file.
  int copyToFile(cCopyToFile& request);
  int appendToFile(cCopyToFile& request);
  int appendToFileEx(cTable* target, cCopyToFile& request);
  int pasteFromFile(const char* sourcePath, const char* condition, cVarList* variables, int runTrigger,
                    cPasteFromFile* counters, long* out);
  int projectStruct(const char* path);
  int projectStruct(const char* path, const cArrayInt& fields);
  int projectStructEx(const char* path, int options);
  int projectStructEx(const char* path, const cArrayInt& fields, int options);
  int projectFile(const char* path);
  int projectFile(const char* path, const cArrayInt& fields);
  int projectFileEx(const char* path, int options);
  int projectFileEx(const char* path, const cArrayInt& fields, int options);

  // The primary key (storage/indexes/primary_key.cpp).
  int setKey(const cArrayInt& fields);
  int releaseKey();
  int keyIsDiffer(const char* a, const char* b) const;
  int keyIsNull(const char* record) const;
  int keySetData(cBuffer& out, const char* record) const;
  // Finds the record whose primary key equals the key of the record
  // buffer: its physical number in *outPhysical (-1 first). The table keeps
  // its primary-key index at hand from one call to the next. 0 with
  // "해당 자료가 없습니다." when it is not there (storage/indexes/key_find.cpp).
  // With `found`, the record found comes there as recRead reads it, from
  // the one read that also checked its key.
  int keyFind(const char* record, long* outPhysical, char* found = nullptr);
  // Rewriting and appending records with their index upkeep and record
  // triggers (storage/records/record_update.cpp, storage/records/record_append.cpp).
  int recUpdate(char* buffer, long logical, uint32_t* flags);
  int recAppend(char* buffer, uint16_t count, int runTrigger, cPasteFromFile* counters, uint32_t* flags);
  // The batch open on the table (storage/records/table_batch.h), or null.
  cTableBatchState* batch() const { return batchState; }
  // Counts the changes to the stored records made through this object (a
  // record written, its lock mark, a pack, an empty, the file replaced,
  // a batch written out): whoever keeps records read earlier compares it
  // to know whether they may still be used. Not the logical order.
  uint64_t changeCount() const { return changes; }
  void noteChange() { ++changes; }
  // Puts a rewritten copy of the table file in the file's place and works
  // on the copy from then on (storage/sorting/physical_sort.cpp). staleIndexes:
  // the index kinds (FI_REBUILD_* flags) that the copy puts out of step
  // (other records, or the same at other numbers), which the caller builds
  // anew: they are marked unsettled before the rename.
  int _ReplaceFile(const char* rewritten, int staleIndexes);

  // Blob values in the ".ED" store (storage/files/blob_values.cpp).
  cFileName blobFileName() const;
  int blobKill() const;
  int blobSize(int32_t offset) const;
  bool blobRead(int32_t offset, cBlobData& out) const;
  int32_t blobNew(uint16_t kind, const void* data, int32_t length) const;
  bool blobDelete(int32_t offset) const;
  bool blobCopyFromFile(const char* sourcePath, long firstRecord, int firstField, int lastField);
  // Values written to the store are made durable before any record that
  // points at them: whoever writes or deletes a block notes it, and the
  // writer of the records flushes the store first (1, or 0 with the
  // message; nothing to do when nothing was written since the last flush).
  void noteBlobWritten() const { blobWritten = true; }
  int blobFlush() const;

  // Field values of a record buffer, and aggregates over a range of
  // records (storage/tables/field_values.h declares the flat functions with them).
  int fldSetValue(long logical, char* buffer, int i, const void* value, int* changed);
  int fldSetValueNoTrigger(char* buffer, int i, const void* value) const;
  int fldValue(const char* buffer, int i, void* out) const;
  cString fldValueStr(const char* buffer, int i) const;
  cString fldValueStrFormatted(const char* buffer, int i, int mode) const;
  // The text of a text field's blob, and the picture of an image field's.
  cString fldText(const char* buffer, int i) const;
  cImage fldImage(const char* buffer, int i) const;
  int fldIsNull(const char* buffer, int i) const;
  int recHasNull(const char* buffer) const;
  // Both bounds negative: all records; otherwise clamped to the records
  // there are. Empty values are skipped.
  int64_t fldSum(int i, long first, long last, long* count);
  double fldSumDoub(int i, long first, long last, long* count);
  double fldVariance(int i, long first, long last, int sample);
  int64_t fldMin(int i, long first, long last);
  int64_t fldMax(int i, long first, long last);
  double fldMinDoub(int i, long first, long last);
  double fldMaxDoub(int i, long first, long last);

  // Conditions kept in the table's own dictionary (kind 2).
  int conditional(const char* name, cString& out) const;
  int setConditional(const char* name, const char* text) const;

  // The six record and field triggers: their source texts and compiled
  // code, filled when the table loads its triggers (tests may set them
  // directly). An empty code buffer means the trigger is not there.
  cString& triggerSource(TriggerSlot slot) { return triggerSources[slot]; }
  cBuffer& triggerCode(TriggerSlot slot) { return triggerCodes[slot]; }
  const cBuffer& triggerCode(TriggerSlot slot) const { return triggerCodes[slot]; }
  bool hasTrigger(TriggerSlot slot) const { return triggerCodes[slot].size() > 0; }
  // Loading the six trigger sources from the dictionary and compiling them
  // (storage/records/table_triggers.cpp); compileTrigger takes the dictionary kind
  // (5, 6, 7, 8, 9 or 48; any other kind is no trigger and succeeds).
  void loadTriggers();
  int compileTrigger(uint16_t kind);
  void compileTriggerAll();
  // The compiler's message of a trigger that did not compile, empty when
  // it compiled. A write that would run such a trigger is refused with it
  // (1 and the message set) rather than run without it.
  const cString& triggerFault(TriggerSlot slot) const { return triggerFaults[slot]; }
  int refuseFaultyTrigger(TriggerSlot slot) const;

  // Parent tables opened on the table's behalf, one slot per parent number
  // (0-9). The table owns what its slots hold and closes it on close.
  cTable* parentTable(int n) const { return n >= 0 && n < kParentTableSlots ? parentSlots[n] : nullptr; }
  // Takes ownership; a table already in the slot is closed first.
  void setParentTable(int n, cTable* parent);
  static constexpr int kParentTableSlots = 10;

 private:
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
  // The blob store was written and not flushed since (see blobFlush).
  mutable bool blobWritten = false;
  // The primary-key index keyFind had last, and its file name.
  HFILE keyIndex = nullptr;
  cString keyIndexName;

  // Gives every record of a version-300 file its number slot and makes the
  // file version 301 (storage/repair/table_upgrade.cpp).
  int _Convert300();
  long _ReadRecords(char* buffer, long logical, long count, bool withPno);
  int _ChangeRecordLock(long logical, bool lock);
  int _PopLevel(bool restore);
  friend class cTableBatch;
  friend int tableBatchWriteOut(cTable* table);
  friend int tableBatchClose(cTable* table);
  friend long tableBatchAppendAt(cTable* table);
  friend void endBatchState(cTable* table, cTableBatchState* batch);

  void* serverLink = nullptr;
  cArrayInt* logicalIdx = nullptr;
  // The physical records the logical index has taken in: those at and
  // beyond this number were appended by others since.
  long coveredRecords = 0;
  char previousLevel[260] = {};
  int selectionDepth = 0;
  uint16_t rights = 0;
  long currentRecord = 0;
  int busyState = 0;
  int childView = 0;
  // Whether this open raised the file's user counter.
  bool userCounted = false;
  bool userCountFlushed = false;
  cString triggerSources[TRIGGER_SLOTS];
  cBuffer triggerCodes[TRIGGER_SLOTS];
  cString triggerFaults[TRIGGER_SLOTS];
  cTable* parentSlots[kParentTableSlots] = {};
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
