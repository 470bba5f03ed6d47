// What the run entry points ask of parts built over the language: the
// views (their kind, base table and stored procedures and conditions, the
// view of a document window), the table's select and paste by condition,
// and the rebuilding of index files. Each is a hook its owner installs;
// the view is opaque here and a null view means no view.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "platform/wintypes.h"

class cBuffer;
class cTable;
class cView;
class cVarList;
class cPasteFromFile;

struct cRunSeams {
  // The view's kind (1 table grid, 2 query grid, 3 form, 4 report, 14 rich
  // text). Without the hook every view answers 0.
  uint16_t (*viewType)(cView* view) = nullptr;
  // Whether the view has a base table. Without the hook: no.
  int (*viewHasBaseTable)(cView* view) = nullptr;
  // The view's procedure source (kind 1) or condition text (kind 2) of a
  // name, where 1 meaning the base table's dictionary; 1, or 0 with the
  // message in the error state.
  int (*viewProc)(cView* view, int where, uint16_t kind, const char* name, cString& out) = nullptr;
  // The view's stored compiled code (kind 96) of a name; 1 or 0.
  int (*viewProcCompiled)(cView* view, int where, uint16_t kind, const char* name, cBuffer& out) = nullptr;
  // The view of a document window, null when it has none.
  cView* (*viewOfWindow)(HWND window) = nullptr;

  // The table's selection of the records that meet a condition; count2 is
  // set to -1; allowEmpty 1 pushes an empty result as an empty level.
  int (*selectIf)(cTable* table, const char* condition, cView* view, cVarList* locals, long* count, long* count2,
                  int allowEmpty) = nullptr;
  // Appends the records of another table file that meet a condition.
  int (*pasteIf)(cTable* table, const char* sourcePath, const char* condition, cVarList* locals, int runTrigger,
                 cPasteFromFile* state) = nullptr;
};

cRunSeams& runSeams();
