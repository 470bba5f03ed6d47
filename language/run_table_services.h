// What a running procedure asks of the storage engine: the run's table's
// fields, record size and count, records by logical and physical number,
// record flags, text fields, and the parent tables reached through their
// primary-key index. The storage engine installs the services once at
// start; until it does, every table has no records and no fields.
#pragma once

#include <cstdint>

#include "core/cstring.h"

class cTable;

// A field of a table as the interpreter addresses it in a record buffer.
struct RunFieldInfo {
  int32_t offset;  // byte offset in the record
  int32_t width;   // bytes in the record
  uint16_t type;   // value type code
  uint16_t flags;  // FLD_LINK, FLD_INDEX
};

// The outcome of looking a child record's link key up in a parent's
// primary-key index.
enum ParentLookupResult { PARENT_FOUND = 1, PARENT_KEY_EMPTY = 0, PARENT_NOT_FOUND = -1 };

struct RunTableServices {
  // Number of records in the table's logical order.
  int (*entries)(cTable* table);
  int (*recordSize)(cTable* table);
  // Field number of the table; 0 with "항목 번호가 이상합니다." in the error
  // state for a number that names no field.
  int (*field)(cTable* table, int number, RunFieldInfo* info);
  // Reads the record of a logical number (from 0); 0 with the message in
  // the error state.
  int (*readRecord)(cTable* table, int number, char* record);
  // The text of a text (blob) field of a record; empty when it has none.
  int (*fieldText)(cTable* table, const char* record, int field, cString* text);
  int (*recordFlags)(cTable* table, const char* record);
  void (*addRecordFlags)(cTable* table, char* record, int flags);
  // The full path of parent table n (0-9); 0 when there is no such parent.
  int (*parentPath)(cTable* table, int n, cString* path);
  // The parent table that the table holds open in its slot n, or null.
  cTable* (*openParentTable)(cTable* table, int n);
  // Opens the table of a path (null on failure, message in the error state)
  // and hands it to the table's parent slot n, which owns it from then on.
  cTable* (*openParentInto)(cTable* table, int n, const char* path);
  // Opens the parent's primary-key index for reading; null on failure.
  void* (*openKeyIndex)(cTable* parent);
  void (*closeKeyIndex)(void* index);
  // Looks the child record's link key to parent n up in its key index;
  // the physical number goes to pno when found.
  ParentLookupResult (*lookupParent)(cTable* table, int n, void* index, const char* childRecord, int32_t* pno);
  // Reads and writes one record by physical number; 0 with the message in
  // the error state.
  int (*readPhysical)(cTable* table, int32_t pno, char* record);
  int (*writePhysical)(cTable* table, int32_t pno, const char* record);
};

// Installs the services (every member set); reset puts the defaults back.
void setRunTableServices(const RunTableServices& services);
void resetRunTableServices();
const RunTableServices& runTables();
