// Putting a table written under another name in the place of a target
// table, its companions (dictionary, store, indexes, backups) included,
// so that whatever moment a crash or a power cut comes at, the target is
// found whole: the old table with its own companions, or the new one with
// its own, never a mix and never no table.
//
// The new table's files first take names derived from the target's: the
// pending table "~<name>" beside it, its companions first and its table
// file last. From that rename on the pending table stands for the new
// target. Each companion of the target is then replaced by the pending
// one's, through a second name of the pending file so that the pending
// files stay whole until the end, or deleted when the pending table has
// none; the pending table file takes the target's name last. A
// replacement that takes the replaced table's forms and reports away says
// so in a file beside the pending table, made before the pending table
// file's rename; they go before the table file takes the target's name.
// Every step can be done again, so the open of a table finishes a
// replacement that a crash cut short.
#pragma once

#include "core/cstring.h"
#include "platform/files/file_api.h"

class cTable;

// A free name for a table to be made beside the target and swapped in.
cString tableMadeName(const char* target);
// The name of the pending table of a target.
cString tablePendingName(const char* target);

// made: a complete table in the target's folder (its files are flushed
// here). The target may be missing; nobody may hold it open. 1, or 0 with the
// message: a failure before the pending table file took its name leaves
// the target as it was (the made table deleted); a failure after it leaves
// the replacement to the target's next open. With dropDocuments the forms
// and reports of the table replaced go as part of the replacement: a
// crash anywhere leaves the old table with them or the new one without.
int tableSwapIn(const char* target, const char* made, bool dropDocuments = false);

// Finishes a replacement of the table at path that was cut short; quiet.
// Nothing when there is none, or while another process is finishing it.
void tableSwapFinishCut(const char* path);

// A table about to change in place (emptied, then filled) keeps a restore
// point: its table file, store and index files copied, its dictionary and
// backups given a second name, staged as its pending replacement. A crash
// before the point is dropped brings the table back as it was at its next
// open; peers that open it meanwhile see it as it changes.
class cTableRestorePoint {
 public:
  explicit cTableRestorePoint(cTable* table) : table(table) {}
  // Leaves a point neither put back nor dropped to the table's next open.
  ~cTableRestorePoint();
  cTableRestorePoint(const cTableRestorePoint&) = delete;
  cTableRestorePoint& operator=(const cTableRestorePoint&) = delete;

  // 1, or 0 with the message (nothing staged).
  int take(const char* title);
  // Puts the table back as it was at take, the open table reading it from
  // then on. 1, or 0 with the message (the point left to the next open).
  int putBack();
  // The change is complete: the point goes.
  void drop();

 private:
  void release();

  cTable* table;
  cString pending;
  HFILE hold = nullptr;
  int fields = 0;
};
