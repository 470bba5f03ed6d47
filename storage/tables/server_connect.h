// cConnect: the connection description of a server-linked table. Creating
// such a table writes a connection text built from it in front of the
// record area.
#pragma once

#include "core/cstring.h"
#include "core/memory.h"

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
  int options;
  int loginTimeout;
  int packetSize;
  int queryTimeout;
  int rowArraySize;
};

// The connection text a server-linked table keeps: the six keys in their
// fixed order, each value followed by ";" (user id and password are never
// written).
cString serverLinkText(const cConnect& link);
