// Record buffers and the records as the table file stores them: the holder
// cRecord, the flag byte and the physical number slot of a raw buffer, the
// logical and physical record numbers, and the reads of stored records,
// which see the records an open batch holds as written.
// Exercised by tests/storage/records/record_test.cpp.
#pragma once

#include <cstdint>

#include "core/memory.h"
#include "storage/tables/record_field_flags.h"

class cTable;

class cRecord : public cBase {
 public:
  cRecord() {}
  explicit cRecord(int size) { alloc(size); }
  ~cRecord() { qo_free(block); }
  cRecord(const cRecord&) = delete;
  cRecord& operator=(const cRecord&) = delete;

  // Frees the old block and takes a new zero-filled one.
  void alloc(int size);
  operator char*() const { return block; }
  unsigned char flags() const;
  void flagAdd(unsigned char bits);
  void flagRemove(unsigned char bits);
  void flagSet(unsigned char byte);
  int flagHas(unsigned char bits) const;

 private:
  char* block = nullptr;
};

extern "C" {
void recflagAdd(char* buffer, unsigned char bits);
void recflagRemove(char* buffer, unsigned char bits);
void recflagSet(char* buffer, unsigned char byte);
int recflagHas(const char* buffer, unsigned char bits);
unsigned char recflagGet(const char* buffer);
void SetHiddenFld(char* buffer, int32_t number);
int32_t GetHiddenFld(const char* buffer);
int32_t recGetPno(const char* buffer);

long dbGetPhysicalRecNo(cTable* table, long logical);
long dbGetLogicalRecNo(cTable* table, long physical);
long dbReadFileRecords(cTable* table, char* buffer, long physical, long count);
// lock 1 locks, 0 unlocks the file bytes of the records first ...
// first + count - 1 with a byte-range lock.
int lockRecordRange(cTable* table, long first, long count, int lock);
}

// count records from the physical number into buffer, as stored (a server
// table's rows from its server; the records an open batch holds as it
// holds them). 1, or 0 with the message.
long recReadPhysical(cTable* table, char* buffer, long physical, long count);
// The offset of the record at the physical number in the table file.
int64_t recordFilePos(const cTable& table, long physical);
// The flag bits of a record that belong to the file (other users set them
// too), as against those a buffer only carries.
constexpr unsigned char kStoredFlagBits = RECFLAG_DELETED | RECFLAG_LOCKED;
// The flag bits only a buffer carries, which a read of records clears.
constexpr unsigned char kBufferOnlyFlagBits = RECFLAG_MARK | RECFLAG_CHANGED;
