// What the SQL actions and the server-linked tables ask of the bridge on
// the application's behalf: each works on a copy of the current connection
// description, which changes only as said below.
#pragma once

#include "core/cstring.h"

class cTable;

// Puts data source, user id, password, server and database into the
// current description; 1.
int sqlSetConnect(const cString (&texts)[5]);
// Stores an option's value in the current description and adds its bit (an
// unknown name changes nothing); 1.
int sqlSetOption(const char* name, int value);
// The rows of a select statement; 0 with "Select statement is not
// specified." for an empty one, or the bridge's message.
int sqlCount(const char* select, int& count);
// A text the server tells by name; 0 with "Information name is not
// specified." for an empty name.
int sqlInfoStr(const char* name, cString& text);
// Checks the rows of a select statement against a condition; the message
// is empty when they meet it. An empty condition succeeds at once.
int sqlCheckCondition(const char* select, const char* condition, cString& message);
// Creates a table on the server; on success the description as the bridge
// left it becomes the current one.
int odCreateTable(int value);

// Opens the server table of a server-linked table file from its connection
// text: a handle bound to the table (the description used becomes the
// current one), or null with the message and no handle left open.
void* odbcOpenServerTable(cTable* table, const char* connectionText);
