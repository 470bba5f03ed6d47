// Server rows into table files on the application's behalf: a statement's
// result (sqlExecute, and cODBC's execute through sqlExecuteInto) and a
// whole server table (sqlTable). Modes: 2 append, 3 replace, 4 make anew.
#pragma once

// Runs the statement on a handle: with an empty target for what it does on
// the server; in modes 2 and 3 its rows are added to the target table when
// it exists, else a table file is made there; in mode 4 the target is
// deleted with its side files first. 0 with "Server에 접속이 되어 있지
// 않습니다." for a null handle, "Select statement is not specified." for
// an empty statement, or the bridge's message; any other mode with a
// target gives 0.
int sqlExecuteInto(void* handle, const char* select, const char* targetPath, int mode);
// Opens and connects a connection with a copy of the current description,
// runs sqlExecuteInto and closes it again.
int sqlExecute(const char* select, const char* targetPath, int mode);
// Copies the server table named into the target table file: in modes 2 and
// 3 an existing target takes the rows through a temporary table (mode 3
// empties it first); in mode 4 it is deleted first.
int sqlTable(const char* targetPath, const char* serverTable, int mode);
