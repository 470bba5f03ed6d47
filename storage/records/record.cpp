/*
 * Reads and changes the head of a record buffer: flag bits in byte 0, a 32-bit number from byte 1.
 * The cRecord methods pass their block to the C functions, whose null checks make a record without
 * a block read as unflagged. The rest converts between logical and physical record numbers.
 */
#include "storage/records/record.h"

#include <cstring>

#include "core/little_endian.h"
#include "storage/tables/table.h"

// The old block is freed first, so its contents are lost even when the new allocation fails and
// block stays null.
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

// One shared bit is enough: flags 0x05 tested with 0x06 give 1, with 0x02 give 0.
int recflagHas(const char* buffer, unsigned char bits) {
  return buffer ? (static_cast<unsigned char>(buffer[0]) & bits) != 0 : 0;
}

unsigned char recflagGet(const char* buffer) { return buffer ? static_cast<unsigned char>(buffer[0]) : 0; }

void SetHiddenFld(char* buffer, int32_t number) {
  if (buffer) qole::putI32(reinterpret_cast<unsigned char*>(buffer + 1), number);
}

int32_t GetHiddenFld(const char* buffer) { return buffer ? recGetPno(buffer) : 0; }

// The buffer must not be null here; GetHiddenFld checks that first.
int32_t recGetPno(const char* buffer) { return qole::getI32(reinterpret_cast<const unsigned char*>(buffer + 1)); }

long dbGetPhysicalRecNo(cTable* table, long logical) {
  if (!checkTableHandle(table)) return -1;
  // Without a logical index both numberings coincide, so the number returns unchanged.
  if (!table->order().logicalIndex()) return logical;
  if (logical < 0) return -1;
  return table->order().siPno(logical);
}

long dbGetLogicalRecNo(cTable* table, long physical) {
  if (!checkTableHandle(table)) return -1;
  if (!table->order().logicalIndex()) return physical;
  long logical = -1;
  return table->order().siRno(physical, &logical) ? logical : -1;
}

long dbReadFileRecords(cTable* table, char* buffer, long physical, long count) {
  if (!checkTableHandle(table)) return 0;
  return recReadPhysical(table, buffer, physical, count);
}
}
