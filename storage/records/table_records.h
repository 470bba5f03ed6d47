// The records of an open table: reads by logical number, writes by
// physical number, the record locks, new records, deletes and undeletes,
// and the rewrites and appends of records with their index upkeep and
// record triggers.
// Exercised by tests/storage/records/record_test.cpp.
#pragma once

#include <cstdint>

#include "storage/tables/table_part.h"

class cPasteFromFile;
class cVarList;
struct DELETEINFO;

class cTableRecords : public cTablePart {
 public:
  using cTablePart::cTablePart;

  // Reads and writes (storage/records/record_io.cpp, storage/records/record_locks.cpp).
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

  // Rewriting and appending records with their index upkeep and record
  // triggers (storage/records/record_update.cpp, storage/records/record_append.cpp).
  int recUpdate(char* buffer, long logical, uint32_t* flags);
  int recAppend(char* buffer, uint16_t count, int runTrigger, cPasteFromFile* counters, uint32_t* flags);

 private:
  long _ReadRecords(char* buffer, long logical, long count, bool withPno);
  int _ChangeRecordLock(long logical, bool lock);
};
