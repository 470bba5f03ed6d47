// Record buffers: the holder cRecord, the flag byte and the physical
// number slot of a raw buffer, record numbers, and the exported record
// reads and writes.
#pragma once

#include <cstdint>

#include "core/memory.h"
#include "platform/files/file_api.h"
#include "storage/records/record_field_flags.h"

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

// Whether another user holds the lock mark of the record at the physical
// number (a mark this table's user holds, or one left by a user who is
// gone, does not count).
bool recLockedByOther(cTable* table, long physical);
long recReadPhysical(cTable* table, char* buffer, long physical, long count);
int recWriteLogical(cTable* table, char* buffer, long logical, long count, unsigned char ownFlags = 0);
// The flag bits of a record that belong to the file (other users set them
// too), as against those a buffer only carries.
constexpr unsigned char kStoredFlagBits = RECFLAG_DELETED | RECFLAG_LOCKED;
// The flag bits only a buffer carries, which a read of records clears.
constexpr unsigned char kBufferOnlyFlagBits = RECFLAG_MARK | RECFLAG_CHANGED;
// Puts the stored deleted and locked bits of the count records in the file
// at the physical number into the records' flag bytes, except the bits
// that each record's writer sets itself (ownFlags, one per record), with
// one read per megabyte. The caller holds the counter lock. 1 or 0.
int keepStoredFlags(cTable* table, long physical, long count, char* records, const unsigned char* ownFlags);
// The same from the stored bytes of the count records, already read.
void takeStoredFlags(const cTable* table, const char* stored, long count, char* records,
                     const unsigned char* ownFlags);
