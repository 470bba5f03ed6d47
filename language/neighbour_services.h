// What the language asks of the storage engine and of the shell: the fields
// and parents of a table, new-record defaults, the name check of fields and
// variables, and the application's global variables. The owners of those
// services install them once at start (setLanguageNeighbourServices); until
// they do, a table has no fields and no parents, a record cannot be made,
// no name passes the name check and there are no global variables.
#pragma once

#include <cstdint>

#include "core/cstring.h"

class cTable;
class cVarList;

// A field as the language sees it.
struct LangFieldInfo {
  int32_t number;   // position in the table's field list
  uint16_t type;    // value type code
  int32_t width;    // bytes in the record
  int16_t flags;    // FLD_PRIMARY, FLD_LINK, FLD_INDEX
};

struct LanguageNeighbourServices {
  // The field of this exact name (the first in field order); 1 when found.
  int (*findField)(cTable* table, const char* name, LangFieldInfo* field);
  // Bytes of one record of the table.
  int (*recordSize)(cTable* table);
  // Fills a record buffer with the table's defaults of a new record; 1, or
  // 0 with the message in the error state.
  int (*fillNewRecord)(cTable* table, char* record);
  // The parent number (0-9) of the parent table of this file name (with
  // extension, compared without regard to case); 1 when it is a parent.
  int (*findParent)(cTable* table, const char* fileName, int* parentNo);
  // The open parent table of that number, opened when the table does not
  // hold it open yet; null with the message in the error state. The path
  // of the parent goes to path in both cases.
  cTable* (*openParent)(cTable* table, int parentNo, cString* path);
  // The name check of fields and variables; 1 when the name may be used.
  int (*isValidIdentifier)(const char* name, int blanksAllowed);
  // The application's global variables, or null when there are none.
  cVarList* (*globalVariables)();
};

// Installs the services (every member must be set); the defaults answer as
// described above.
void setLanguageNeighbourServices(const LanguageNeighbourServices& services);
// Puts the defaults back.
void resetLanguageNeighbourServices();
const LanguageNeighbourServices& languageNeighbours();
