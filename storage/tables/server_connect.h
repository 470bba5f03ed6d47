// cConnect: how to reach a table or a query on a database server (data
// source, login, server, database, catalog, schema, table and the option
// values the application set). Creating a server-linked table writes a
// connection text built from it in front of the record area; opening one
// applies that text to a copy of the process's current description.
#pragma once

#include "core/cstring.h"
#include "core/memory.h"

// The option bits of the description's mask.
enum : int {
  kServerOptionLoginTimeout = 1,
  kServerOptionPacketSize = 2,
  kServerOptionQueryTimeout = 4,
  kServerOptionRowArraySize = 8,
};

class cConnect : public cBase {
 public:
  cString dsn;
  cString uid;
  cString pwd;
  cString server;
  cString database;
  cString catalog;
  cString schema;
  cString table;
  int options = 0;
  int loginTimeout = 0;
  int packetSize = 0;
  int queryTimeout = 0;
  int rowArraySize = 0;

  // Stores an option's value and adds its bit to the mask; option 0 (an
  // unknown name) changes nothing.
  void setOption(int bit, int value);
  // The pieces of a server-linked table's connection text, separated by
  // ";": "DSN=", "CATALOG=", "SCHEMA=", "TABLE=", "SERVER=" and
  // "DATABASE=" (exact case) set their member; other pieces are ignored.
  void applyConnectionText(const char* text);
};

// The option bit of an option name, without regard to case; 0 when unknown.
int serverOptionBit(const char* name);

// The process's current description, empty at start.
cConnect& currentConnection();

// The connection text a server-linked table keeps: the six keys in their
// fixed order, each value followed by ";" (user id and password are never
// written).
cString serverLinkText(const cConnect& link);
