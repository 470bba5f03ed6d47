// The storage engine's side of what the language asks of tables: the run
// services of the interpreter (fields, records, text fields, parents and
// their primary-key index) and the neighbour services of the scanner and
// compiler that storage owns (field lookups, record size, new records,
// parents, the name check). Both are installed when the library loads;
// the shell's own neighbour service (global variables) is left as it is.
#pragma once

#include "core/cstring.h"

class cTable;
struct RunTableServices;
struct LanguageNeighbourServices;

// The run services over cTable.
RunTableServices storageRunTableServices();
// Puts the storage-owned members into services, keeping the others.
void addStorageNeighbourServices(LanguageNeighbourServices& services);
// Installs both (done once at load; tests that replaced them call it again).
void installStorageLanguageServices();

// The text of a text (blob) field of a record: plain text as stored; rich
// text and a value that cannot be read give an empty text.
int runFieldText(cTable* table, const char* record, int field, cString* text);
