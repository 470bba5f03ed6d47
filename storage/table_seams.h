// Steps of opening, closing and new records that belong to subsystems
// built later (relations, triggers, index files, old side files, server
// tables). Each is a hook the owning subsystem installs; an empty hook is
// skipped, except the server link, without which a server-linked table
// cannot open.
#pragma once

#include <cstdint>

class cArrayInt;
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
  // Rebuilds the parent-link index files of a table (relations install it).
  int (*rebuildLinkIndexes)(cTable* table) = nullptr;
  // Parent link i of the table as its link index knows it: the link fields
  // in the order of the link's field-name list and the link's index
  // number. 1, 0 when the fields do not resolve (message set), -1 when the
  // table has no link i. Relations install it; empty: no parent links.
  int (*parentLinkKey)(cTable* table, int link, cArrayInt& fields, int& indexNumber) = nullptr;
};

cTableSeams& tableSeams();
