// Appending the records of another table file into this table, those a
// condition holds for, as one whole: a paste that fails or is cancelled
// leaves this table as it was.
// Exercised by tests/storage/rewrites/table_copies_test.cpp.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/error_state.h"
#include "core/messages.h"
#include "services/app_info.h"
#include "services/progress.h"
#include "services/wait_cursor.h"
#include "storage/records/paste_counters.h"
#include "storage/records/record.h"
#include "storage/records/record_upkeep.h"
#include "storage/records/table_records.h"
#include "storage/rewrites/copy_guard.h"
#include "storage/rewrites/copy_records.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/tables/language_link.h"
#include "storage/tables/record_field_flags.h"
#include "storage/tables/table.h"
#include "storage/tables/table_header_words.h"
#include "storage/tables/table_helpers.h"

namespace {

// The busy state of a table taking in records of another table.
constexpr int kWorkPasting = 6;
// The most records of one step.
constexpr long kMostStepRecords = 32767;

class cPaste {
 public:
  cPaste(cTable& target, cTable& source, cRecordCondition& condition, const cFieldMap& map, int runTrigger,
         cPasteFromFile& counters)
      : target(target), source(source), condition(condition), map(map), runTrigger(runTrigger), counters(counters),
        blobs(source.path(), target, map.blobOffsets()) {}

  // Every record of the source file, deleted ones too. 1, or 0 with the
  // message (a cancel leaves the run-cancelled message).
  int run(HWND progress) {
    long step = std::min<long>(kMostStepRecords, minBufferRecCount(source.recSize(), target.recSize()));
    step = std::max(1L, step);
    long total = source.rereadEntries();
    cRecord in(static_cast<int>(step * source.recSize()));
    cRecord out(static_cast<int>(step * target.recSize()));
    if (!in || !out) return qoErrorSetMsg(kMsgOutOfMemory);
    long logical = target.entries();
    for (long at = 0; at < total; at += step) {
      long got = std::min(step, total - at);
      if (!recReadPhysical(&source, in, at, got)) return 0;
      std::memset(out, 0, static_cast<size_t>(got * target.recSize()));
      // Pasted records come in undeleted, whatever the source marked.
      for (long i = 0; i < got; ++i) {
        map.copy(source.recPtr(in, i), target.recPtr(out, i));
        recflagSet(target.recPtr(out, i), 0);
      }
      // The condition may read the values: they are in the target's store first.
      if (!blobs.carry(out, got, target.recSize())) return 0;
      std::vector<bool> excluded(static_cast<size_t>(got), false);
      long kept = 0;
      for (long i = 0; i < got; ++i) {
        int meets = 0;
        if (!condition.test(logical + i, target.recPtr(out, i), &meets)) return 0;
        if (meets) {
          ++kept;
          continue;
        }
        recflagAdd(target.recPtr(out, i), RECFLAG_MARK);
        excluded[static_cast<size_t>(i)] = true;
        ++counters.excluded;
      }
      paintProgress(progress, total, at + got - 1);
      blobs.drop(out, got, target.recSize(), excluded);
      if (kept > 0) {
        cPasteFromFile stepCounters;
        if (!target.records().recAppend(out, static_cast<uint16_t>(got), runTrigger, &stepCounters, nullptr)) return 0;
        counters.appended += stepCounters.appended;
        logical += stepCounters.appended;
      }
      if (progressCancelAsked()) return 0;
    }
    return 1;
  }

 private:
  cTable& target;
  cTable& source;
  cRecordCondition& condition;
  const cFieldMap& map;
  int runTrigger;
  cPasteFromFile& counters;
  cBlobCarrier blobs;
};

}  // namespace

int cTableRewrites::pasteFromFile(const char* sourcePath, const char* condition, cVarList* variables, int runTrigger,
                                  cPasteFromFile* counters, long* out) {
  if (out) *out = -1;
  cPasteFromFile scratch;
  if (!counters) counters = &scratch;
  if (!checkTableHandle(&owner) || refuseReadOnly(&owner)) return 0;
  bool self = sameTableFile(owner.path(), sourcePath);
  if (self && owner.fldPrimeCount() > 0) return qoErrorSetMsg(kMsgKeyedTableCopiesIntoItself);
  int lockCount = 0;
  if (!dbxIsFileLocked(sourcePath, &lockCount)) return 0;
  if (lockCount && !self) return 0;
  if (lockCount) qoErrorClear();
  cTable source;
  if (!source.open(sourcePath, 0)) return 0;
  cWaitCursor wait;
  cPasteFromFile before = *counters;
  HWND progress = initProgress(kMsgTaskPasteRecords);
  qoApp()->clearUserCancel();
  int previous = owner.workSet(kWorkPasting);
  int ok;
  {
    const char* text = condition && !languageLink().isBlankCode(condition) ? condition : "1";
    std::unique_ptr<cRecordCondition> compiled(languageLink().compileCondition(&owner, text, variables));
    cFieldMap map;
    ok = compiled && map.build(source, owner, nullptr, 0);
    cAppendGuard guard(&owner);
    if (ok) {
      guard.begin();
      cPaste paste(owner, source, *compiled, map, runTrigger, *counters);
      ok = paste.run(progress) && guard.commit();
    }
    if (!ok) {
      guard.rollBack();
      counters->appended = before.appended;
      counters->excluded = before.excluded;
    }
  }
  owner.workFree(previous);
  termProgress(progress);
  return ok;
}
