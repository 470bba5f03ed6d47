// The run time's flat functions that take server rows into table files and
// tell a local table's structure, found by name in the process.
#pragma once

#include <string>

#include "outside/qoodbc/host_calls.h"

namespace qoodbc {

void* resultMake(const char* path, int columns, const char* const* names, const int* types, const int* widths,
                 const int* decimals);
void* resultInto(void* table, int columns, const char* const* names, const int* types);
bool resultValue(void* result, int column, const void* value, int length);
bool resultRow(void* result);
bool resultEnd(void* result, bool keep);

void* localTableOpen(const char* path);
void localTableClose(void* table);
bool localField(const void* table, int field, std::string& name, int& type, int& width, bool& primary);

void setConnectText(void* connect, int member, const std::string& text);

}  // namespace qoodbc
