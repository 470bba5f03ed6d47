// Exercised by tests/storage/records/record_test.cpp.
#include "storage/tables/stored_records.h"

#include <cstring>

#include "core/error_state.h"
#include "core/little_endian.h"
#include "core/messages.h"
#include "storage/files/positioned_io.h"
#include "storage/tables/server_tables.h"
#include "storage/tables/table.h"
#include "storage/tables/table_batch_state.h"

// Handles raw record buffers and brings stored records into them. Byte 0 of a buffer holds the
// flags and the next four bytes a number; the cRecord methods pass their block to the same C
// functions that work on plain buffers. recReadPhysical takes its records from the server of a
// linked table, from the file, or from the file with the records of an open batch laid over them.
// It expects physical numbers, so a logical one goes through dbGetPhysicalRecNo first.
void cRecord::alloc(int size) {
  qo_free(block);
  block = nullptr;
  if (size <= 0) return;
  block = static_cast<char*>(qo_malloc(static_cast<unsigned>(size)));
  if (block) std::memset(block, 0, static_cast<size_t>(size));
}

unsigned char cRecord::flags() const { return recflagGet(block); }
void cRecord::flagAdd(unsigned char bits) { recflagAdd(block, bits); }
void cRecord::flagRemove(unsigned char bits) { recflagRemove(block, bits); }
void cRecord::flagSet(unsigned char byte) { recflagSet(block, byte); }
int cRecord::flagHas(unsigned char bits) const { return recflagHas(block, bits); }

extern "C" {

void recflagAdd(char* buffer, unsigned char bits) {
  if (buffer) buffer[0] = static_cast<char>(static_cast<unsigned char>(buffer[0]) | bits);
}

void recflagRemove(char* buffer, unsigned char bits) {
  if (buffer) buffer[0] = static_cast<char>(static_cast<unsigned char>(buffer[0]) & ~bits);
}

void recflagSet(char* buffer, unsigned char byte) {
  if (buffer) buffer[0] = static_cast<char>(byte);
}

// One matching bit is enough: flags 0x21 asked for 0x03 give 1 because of 0x01.
int recflagHas(const char* buffer, unsigned char bits) {
  return buffer ? (static_cast<unsigned char>(buffer[0]) & bits) != 0 : 0;
}

unsigned char recflagGet(const char* buffer) { return buffer ? static_cast<unsigned char>(buffer[0]) : 0; }

void SetHiddenFld(char* buffer, int32_t number) {
  if (buffer) qole::putI32(reinterpret_cast<unsigned char*>(buffer + 1), number);
}

int32_t GetHiddenFld(const char* buffer) { return buffer ? recGetPno(buffer) : 0; }

// Does not test the buffer, which must not be null; GetHiddenFld is the form that accepts null and
// gives 0.
int32_t recGetPno(const char* buffer) { return qole::getI32(reinterpret_cast<const unsigned char*>(buffer + 1)); }

long dbGetPhysicalRecNo(cTable* table, long logical) {
  if (!checkTableHandle(table)) return -1;
  // Without a logical index both numberings are the same, so the number is handed back unchecked.
  if (!table->order().logicalIndex()) return logical;
  if (logical < 0) return -1;
  return table->order().siPno(logical);
}

long dbGetLogicalRecNo(cTable* table, long physical) {
  if (!checkTableHandle(table)) return -1;
  if (!table->order().logicalIndex()) return physical;
  // Stays -1 for a record the logical index does not hold, since 0 is a valid logical number.
  long logical = -1;
  return table->order().siRno(physical, &logical) ? logical : -1;
}

long dbReadFileRecords(cTable* table, char* buffer, long physical, long count) {
  if (!checkTableHandle(table)) return 0;
  return recReadPhysical(table, buffer, physical, count);
}
}

int64_t recordFilePos(const cTable& table, long physical) {
  // Widened before multiplying, so offsets beyond 32 bits come out right. With a data start of
  // 1000 and records of 50 bytes, record 3 lies at 1150.
  return table.headerCopy().dataStart + static_cast<int64_t>(physical) * table.recSize();
}

long recReadPhysical(cTable* table, char* buffer, long physical, long count) {
  // Nothing to read counts as success, even when the physical number is out of range.
  if (count < 1) return 1;
  if (physical < 0) return qoErrorSetMsg(kMsgRecordOutOfRange);
  if (table->serverLinkHandle()) {
    return serverTables().read(table->serverLinkHandle(), buffer, physical, count);
  }
  cTableBatchState* batch = table->batch();
  // Places what it reads by the distance from the first record asked for: in a read from record
  // 10, a stretch starting at 12 lands two records into buffer.
  auto fromFile = [&](long first, long n) {
    return qoio::readMappedAt(table->fileHandle(), recordFilePos(*table, first), table->recPtr(buffer, first - physical),
                              static_cast<int>(n * table->recSize()));
  };
  if (!batch) return fromFile(physical, count);
  // Records written in the open batch are read as written; a single record
  // read from the file is kept for its update.
  bool stored = false;
  auto fromFileKept = [&](long first, long n) {
    stored = true;
    return fromFile(first, n);
  };
  if (!batch->pending.forGaps(physical, count, fromFileKept)) return 0;
  // Comes before the overlay, and only when the file was really read, so what is kept are the
  // bytes of the file and not those of the batch.
  if (count == 1 && stored) batch->keepRead(physical, buffer, table->recSize());
  batch->pending.overlay(physical, count, buffer);
  return 1;
}

// An unlock must name the same first and count as the lock did, because UnlockFile releases a
// region only in the form it was locked.
extern "C" int lockRecordRange(cTable* table, long first, long count, int lock) {
  if (!checkTableHandle(table) || !table->isOpen() || first < 0 || count < 1) return 0;
  uint64_t at = static_cast<uint64_t>(table->headerCopy().dataStart) + static_cast<uint64_t>(first) * table->recSize();
  uint64_t length = static_cast<uint64_t>(count) * table->recSize();
  // The system call takes 64-bit values as two 32-bit halves: offset 0x100000200 becomes low 0x200
  // and high 1.
  DWORD lowAt = static_cast<DWORD>(at), highAt = static_cast<DWORD>(at >> 32);
  DWORD lowLength = static_cast<DWORD>(length), highLength = static_cast<DWORD>(length >> 32);
  BOOL done = lock ? LockFile(table->fileHandle(), lowAt, highAt, lowLength, highLength)
                   : UnlockFile(table->fileHandle(), lowAt, highAt, lowLength, highLength);
  if (done) return 1;
  qoErrorSetSystem(lock ? kMsgRecordInUse : kMsgCurrentRecordUnlocked);
  return 0;
}
