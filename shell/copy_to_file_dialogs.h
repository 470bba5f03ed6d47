// The dialogs of copying records into another document: what to copy and
// where ("자료 복사": the target, its kind, the delimiters, the fields) and,
// when the target table exists, how to treat it.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class cTable;

// The kinds of target, in the order of the kind list.
enum : int32_t {
  COPYKIND_TABLE = 0,
  COPYKIND_EXCEL = 1,
  COPYKIND_TEXT = 2,
  COPYKIND_CSV = 3,
  COPYKIND_DELIMITED = 4,
  COPYKIND_DBASE = 5,
};

struct CopyFileSettings {
  int32_t kind = COPYKIND_TABLE;
  char path[261] = {};
  int32_t* fields = nullptr;  // room for every field of the table, the caller's
  int32_t fieldCount = 0;     // 0: every field
  char delimiter = ',';
  char quote = '"';           // 0: none
  int32_t withNames = 0;
  int32_t viewAfter = 0;
};

// The dialog over the table whose document is named; 1 when the person
// chose to copy (the settings then filled), 0 otherwise. An existing target
// of kinds 1 to 5 is only confirmed here: the caller writes its replacement
// beside it and puts it in its place once whole; an existing table is the
// caller's to ask about (DlgCopyToFileExists).
int DlgCopyToFile(HWND owner, cTable* table, const char* documentName, CopyFileSettings& settings);

extern "C" {
// 1 with the mode (0 add to it, 1 empty it first, 4 make a new one) and
// whether the target's record triggers run; 0 cancelled.
int DlgCopyToFileExists(HWND owner, int* mode, int* runTrigger);
}
