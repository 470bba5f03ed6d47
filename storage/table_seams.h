// Steps of opening, closing and new records that belong to subsystems
// built later (relations, triggers, index files, old side files, server
// tables). Each is a hook the owning subsystem installs; an empty hook is
// skipped, except the server link, without which a server-linked table
// cannot open.
#pragma once

#include <cstdint>

class cArrayInt;
class cBuffer;
class cTable;

struct cTableSeams {
  // Loads the parent list (unless mode 0x0008) and the child list (unless
  // mode 0x0010).
  int (*loadRelations)(cTable* table, uint16_t mode) = nullptr;
  void (*dropRelations)(cTable* table) = nullptr;
  // Loads and compiles the six triggers; a trigger that does not compile is
  // reported there and the open goes on.
  void (*loadTriggers)(cTable* table) = nullptr;
  void (*dropTriggers)(cTable* table) = nullptr;
  // Converts an old dictionary file and an old blob file beside the table.
  void (*convertOldSideFiles)(cTable* table) = nullptr;
  // Rebuilds the primary-key index after a version-300 file was converted.
  int (*rebuildPrimaryIndex)(const char* path) = nullptr;
  // The index checks of an open by mode (primary key unless 0x0020, links
  // unless 0x0040, fields unless 0x0080); 0 fails the open.
  int (*checkIndexes)(cTable* table, uint16_t mode) = nullptr;
  // The check of parent links marked for it; failures are shown, the open
  // goes on.
  void (*checkLinksOnOpen)(cTable* table) = nullptr;
  // Opens the server table with the connection text; a handle or null.
  void* (*openServerTable)(cTable* table, const char* connection) = nullptr;
  void (*closeServerTable)(void* link) = nullptr;
  int (*readServerRecords)(void* link, char* buffer, long physical, long count) = nullptr;
  int (*updateServerRecords)(void* link, char* buffer, long physical, long count) = nullptr;
  // Appends one record on the server; 1 or 0 with the message.
  int (*appendServerRecord)(void* link, char* record) = nullptr;
  // Fills the link fields of a new record from the parent's record.
  int (*fillLinkFields)(cTable* table, char* buffer, cTable* parent, long parentLogical) = nullptr;
  // Fills the logical index with the live records in primary-key order
  // (file style 0x0008 on a table with a primary key).
  int (*orderByKey)(cTable* table, cArrayInt& index) = nullptr;
  // Runs the default-value code on a new record; 1 without code.
  int (*runDefaultValues)(cTable* table, char* buffer, long logical) = nullptr;

  // Running code of the language on one record buffer the caller holds,
  // in the run context {no view, this table, no variables, no event}.
  // Each answers 1, or 0 with the compile or run-time error left in the
  // error state (not shown). The language installs them when the library
  // loads.
  // Compiled code; sets the record's changed flag when the run wrote a field.
  int (*runCompiledOnRecord)(cTable* table, const cBuffer& code, long logical, char* record) = nullptr;
  // A statement text, compiled for one record first; a blank text succeeds.
  int (*runTextOnRecord)(cTable* table, const char* text, long logical, char* record) = nullptr;
  // A condition text; *result becomes 1 when the record meets it.
  int (*runConditionOnRecord)(cTable* table, const char* text, long logical, char* record, int* result) = nullptr;
  // Rebuilds the parent-link index files of a table (relations install it).
  int (*rebuildLinkIndexes)(cTable* table) = nullptr;
  // Parent link i of the table as its link index knows it: the link fields
  // in the order of the link's field-name list and the link's index
  // number. 1, 0 when the fields do not resolve (message set), -1 when the
  // table has no link i. Relations install it; empty: no parent links.
  int (*parentLinkKey)(cTable* table, int link, cArrayInt& fields, int& indexNumber) = nullptr;
};

cTableSeams& tableSeams();
