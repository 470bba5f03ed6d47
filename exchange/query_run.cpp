/*
 * Turns a list of query steps into one open table by running them in order, stopping at the first
 * that fails or at a user cancel. Tables travel through the step list: a step takes its input from
 * the step before it or, for joins and unions, from earlier steps found by their comment used as a
 * label, and keeps its own result for later ones. A step's temporary path marks a file that
 * belongs to the run. At the end the last step's table goes to the caller, and the temporary files
 * still noted in the steps are deleted once the steps are gone.
 */
#include "exchange/query_run.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/value_arrays.h"
#include "exchange/join.h"
#include "exchange/summary.h"
#include "language/executor/run_procedures.h"
#include "language/executor/stored_run_table.h"
#include "services/app_info.h"
#include "storage/files/positioned_io.h"
#include "storage/rewrites/table_copies.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/sorting/sort_definition.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"

namespace {

// Upper limit for the key fields of one join side; joinSide stops reading names once it has this
// many.
constexpr int kMaxJoinKeys = 10;

// Deletes a temporary table with its companions; quiet.
void killTempTable(const char* path) {
  // Steps that work on a table opened directly have an empty path, so cleanup can call this
  // without checking first.
  if (!path || !*path) return;
  qoErrorStop();
  // When the path can't be removed as a table, the bare file is deleted instead. Errors are held
  // off meanwhile, so that cleaning up does not disturb the message of the step that failed.
  if (!cTableName(path).kill()) qoDeleteFile(path);
  qoErrorStart();
}

cString newTempName() {
  char name[QO_MAX_PATH] = {};
  _GetTempFileName(name, nullptr, nullptr);
  return cString(name);
}

std::unique_ptr<cTable> openTable(const char* path) {
  auto table = std::make_unique<cTable>();
  if (!table->open(path)) return nullptr;
  return table;
}

// Copies all records of the table in its current order into a new table
// file (create) or appends them to an existing one, fields matched by name.
int copyAll(cTable* source, const char* target, int mode) {
  cCopyToFile request;
  request.mode = mode;
  request.target = target;
  request.first = -1;
  request.last = -1;
  // A source without records still gives a valid empty table, so an empty intermediate result does
  // not stop the run.
  request.successWhenEmpty = 1;
  return source->rewrites().copyToFile(request);
}

// Executes single steps against the shared list. The rule that holds it together: a non-empty
// tempPath means the step owns that file and it may be deleted; an empty one beside a table means
// the table was opened from the document's own file, which has to stay untouched.
class cQueryRun {
 public:
  cQueryRun(cQryList& steps, const char* documentPath) : steps(steps) {
    char folderText[QO_MAX_PATH] = {};
    qoSplitPath(folderText, documentPath, QO_PATH_DRIVE_FOLDER);
    folder = folderText;
  }

  int runStep(int i) {
    cQry* step = steps.item(i);
    switch (step->act()) {
      case QRY_FILE: return runFile(step);
      case QRY_SELECT: return runSelect(i, step);
      case QRY_PROC: return runProc(i, step);
      case QRY_FIELD: return runField(i, step);
      case QRY_SORT: return runSort(i, step);
      case QRY_SUMMARY: return runSummary(i, step);
      case QRY_JOIN: return runJoin(i, step);
      case QRY_UNION_RESULT: return runUnion(i, step, false);
      case QRY_UNION_FILE: return runUnion(i, step, true);
      // Comment steps end here too: they succeed without a table, and previous() later looks past
      // them.
      default: return 1;
    }
  }

  // The nearest earlier step that is no comment, or null.
  cQry* previous(int i) const {
    for (int j = i - 1; j >= 0; --j)
      if (steps.item(j)->act() != QRY_COMMENT) return steps.item(j);
    return nullptr;
  }

 private:
  // The nearest earlier step whose comment is the label, or null.
  cQry* labelled(int i, const std::string& label) const {
    // Searches backwards, so when two steps carry the same label the later one wins.
    for (int j = i - 1; j >= 0; --j)
      if (std::strcmp(steps.item(j)->comment.hasContent() ? steps.item(j)->comment.data() : "", label.c_str()) == 0) return steps.item(j);
    return nullptr;
  }
  // The previous step's table, or null with the step's message.
  cQry* previousWithTable(int i, const char* message) const {
    cQry* before = previous(i);
    if (before && before->table()) return before;
    qoErrorSetMsg(message);
    return nullptr;
  }
  // Moves the table together with its temporary path. If the path stayed behind, two steps would
  // claim one file, and the final cleanup could delete the file of a table already handed to the
  // caller. Afterwards the earlier step has no table, so a join or union can't use its label any
  // more.
  static void takeOver(cQry* step, cQry* before) {
    step->setTable(before->takeTable());
    step->tempPath = before->tempPath;
    before->tempPath = "";
  }
  cString resolve(const std::string& name) const {
    cFileName full;
    full.fullWithDir(name.c_str(), folder, nullptr);
    return cString(static_cast<const char*>(full));
  }
  // A failed step's new table goes with its file.
  static int dropTemp(cQry* step) {
    // The table is released before its file is deleted, and the path is emptied so that the final
    // cleanup does not try again.
    step->freeTable();
    killTempTable(step->tempPath);
    step->tempPath = "";
    return 0;
  }
  static int openAsStepTable(cQry* step) {
    std::unique_ptr<cTable> table = openTable(step->tempPath);
    if (!table) return 0;
    step->setTable(std::move(table));
    return 1;
  }

  int runFile(cQry* step) {
    std::unique_ptr<cTable> table = openTable(resolve(step->param(0)));
    if (!table) return 0;
    step->setTable(std::move(table));
    // The empty path records that this is the user's file: cleanup passes it over, and handOver
    // copies it rather than giving it out.
    step->tempPath = "";
    return 1;
  }

  int runSelect(int i, cQry* step) {
    cQry* before = previousWithTable(i, kMsgQuerySelectNoTable);
    if (!before) return 0;
    // Selecting changes the state of the open table and not its records, so the table is taken
    // over without a copy.
    takeOver(step, before);
    long count = 0, count2 = 0;
    return step->table()->selection().recSelectIf(step->param(0), nullptr, nullptr, &count, &count2, 1);
  }

  int runProc(int i, cQry* step) {
    cQry* before = previousWithTable(i, kMsgQueryProcNoTable);
    if (!before) return 0;
    // The procedure may change records, so it runs on a copy; the earlier step's table may be the
    // user's own file.
    step->tempPath = newTempName();
    if (!copyAll(before->table(), step->tempPath, COPY_CREATE)) {
      step->tempPath = "";
      return 0;
    }
    // The copy replaces the input, which is closed and, if temporary, deleted at once. As after a
    // takeover, the earlier step's label no longer leads to a table.
    before->freeTable();
    killTempTable(before->tempPath);
    before->tempPath = "";
    // On failure the path stays in the step, and queryResultTable deletes the file with the other
    // leftovers.
    if (!openAsStepTable(step)) return 0;
    cStoredRunTable runTable(*step->table());
    cRunContext context;
    context.table = &runTable;
    int32_t errorPosition = 0;
    return procRunTextAll(step->param(0), &context, &errorPosition);
  }

  int runField(int i, cQry* step) {
    cQry* before = previousWithTable(i, kMsgQueryFieldNoTable);
    if (!before) return 0;
    if (!step->hasParam(0)) return qoErrorSetMsg(kMsgQueryNoFieldSpecified);
    std::vector<std::string> items = queryCutList(step->param(0), ';');
    cTable* source = before->table();
    cFldList list;
    std::vector<std::string> newNames;
    // Five items describe one field: source name, new name, type, width, decimals. An incomplete
    // group at the end is ignored: 12 items give the groups at 0 and 5, and the last two are
    // dropped.
    for (size_t at = 0; at + 4 < items.size(); at += 5) {
      int j = static_cast<int>(newNames.size());
      cFld* f = list.append();
      int from = source->fldNo(items[at].c_str());
      // A name the source lacks is no error here; it means a new field, so the message of the
      // lookup is cleared.
      qoErrorClear();
      if (from >= 0) {
        f->set(*source->getFld(from), 0);
        // The field keeps the source's type and width, but not its primary, link and index marks;
        // the new table is created without an index.
        f->flags &= static_cast<uint16_t>(~(FLD_PRIMARY | FLD_LINK | FLD_INDEX));
      } else {
        f->clear();
        // New fields get a placeholder name, "_xxx_1" for the second group, because copyAll
        // matches fields by name. The wanted name could equal that of a source field and pull in
        // its values.
        f->setName(cString("_xxx_") + j);
        f->type = static_cast<uint16_t>(std::atoi(items[at + 2].c_str()));
        f->width = static_cast<uint16_t>(std::atoi(items[at + 3].c_str()));
        f->sourceField = -1;
      }
      f->decimals = static_cast<uint16_t>(std::atoi(items[at + 4].c_str()));
      newNames.push_back(items[at + 1]);
    }
    // A list without one whole group makes no table: the step fails
    // rather than leave the next step without one.
    if (list.count() == 0) return qoErrorSetMsg(kMsgQueryNoFieldSpecified);
    step->tempPath = newTempName();
    // Clears whatever stands at the temporary path before the table is created there.
    killTempTable(step->tempPath);
    int bad = -1;
    if (!cTableName(step->tempPath).createTableEx(list, CREATE_NO_INDEX | CREATE_NO_FLD_TEXT | CREATE_NO_FOLDER_SYNC, 0,
                                                  nullptr, &bad))
      return dropTemp(step);
    if (!copyAll(source, step->tempPath, COPY_APPEND) || !openAsStepTable(step)) return dropTemp(step);
    cTable* table = step->table();
    // Renaming has to wait until the records are copied: a source field "Price" to be called
    // "Cost" is created and filled as "Price", then renamed. Earlier, the copy would find no match
    // for it.
    for (int j = 0; j < table->fldCount() && j < static_cast<int>(newNames.size()); ++j)
      table->getFld(j)->setName(newNames[static_cast<size_t>(j)].c_str());
    if (!table->_WriteFldAll()) return dropTemp(step);
    // Reads the stored field definitions back, so that the open table works with what was just
    // written.
    table->_ReadFldAll();
    return 1;
  }

  int runSort(int i, cQry* step) {
    cQry* before = previousWithTable(i, kMsgQuerySortNoTable);
    if (!before) return 0;
    takeOver(step, before);
    if (!step->hasParam(0)) return qoErrorSetMsg(kMsgQueryNoSortFields);
    cTable* table = step->table();
    cSorti keys;
    for (std::string name : queryCutList(step->param(0), ',')) {
      // Skips empty names, as between two commas; back() below needs at least one character.
      if (name.empty()) continue;
      int order = 1;
      // A trailing '^' reverses the order of that key: "Name,Age^" sorts by Name with order 1 and
      // then by Age with order -1.
      if (name.back() == '^') {
        order = -1;
        name.pop_back();
      }
      int field = table->fldNo(name.c_str());
      if (field < 0) {
        // Shown at once, under the nearest step comment, and passed over.
        qoErrorSetFile(nearestComment(i));
        qoErrorShow(qoApp()->getAppTopWindow());
        continue;
      }
      keys.append(field, order);
    }
    return table->selection().sort(keys);
  }

  // The nearest non-empty comment of a step before step i.
  const char* nearestComment(int i) const {
    for (int j = i - 1; j >= 0; --j)
      if (steps.item(j)->comment.hasContent()) return steps.item(j)->comment.data();
    return "";
  }

  int runSummary(int i, cQry* step) {
    cQry* before = previousWithTable(i, kMsgQuerySummaryNoTable);
    if (!before) return 0;
    // The summary goes to a new file and the input stays with its step, so a later join or union
    // can still use that step by its label.
    step->tempPath = newTempName();
    if (!makeSummaryTable(step->tempPath, *step, before->table())) {
      step->tempPath = "";
      return 0;
    }
    return openAsStepTable(step) ? 1 : dropTemp(step);
  }

  // A side of a join: the labelled step and its key fields.
  cQry* joinSide(int i, const char* text, cArrayInt& keys) const {
    // The first item is the label, the rest are key names. "A,Id,Nr" looks for the step labelled A
    // and takes its fields Id and Nr; a name the table lacks is left out and its error cleared.
    std::vector<std::string> items = queryCutList(text, ',');
    if (items.empty()) return nullptr;
    cQry* side = labelled(i, items[0]);
    if (!side || !side->table()) return nullptr;
    for (size_t k = 1; k < items.size() && keys.count() < kMaxJoinKeys; ++k) {
      int field = side->table()->fldNo(items[k].c_str());
      qoErrorClear();
      if (field >= 0) keys.append(field);
    }
    return side;
  }

  int runJoin(int i, cQry* step) {
    cArrayInt keysA, keysB;
    cQry* a = joinSide(i, step->param(0), keysA);
    cQry* b = a ? joinSide(i, step->param(1), keysB) : nullptr;
    if (!a || !b) return qoErrorSetMsg(kMsgQueryJoinNoTable);
    step->tempPath = newTempName();
    killTempTable(step->tempPath);
    int ok;
    {
      // A deleted record is no longer part of its table: it pairs with
      // nothing and is no record without partner either.
      cJoin join(step->tempPath, a->table(), keysA, 1, b->table(), keysB, 1, step->flags);
      ok = join.run();
    }
    if (!ok) {
      step->tempPath = "";
      return 0;
    }
    return openAsStepTable(step) ? 1 : dropTemp(step);
  }

  int runUnion(int i, cQry* step, bool files) {
    // The first item is a label in both forms. The others are labels too, or with files set, table
    // paths relative to the document's folder.
    std::vector<std::string> items = queryCutList(step->param(0), ',');
    cQry* first = items.empty() ? nullptr : labelled(i, items[0]);
    if (!first || !first->table()) return qoErrorSetMsg(kMsgQueryUnionNoTable);
    step->tempPath = newTempName();
    if (!copyAll(first->table(), step->tempPath, COPY_CREATE)) return dropTemp(step);
    if (files) {
      // Pasting works on an open table, so this form opens the copy first; the other form appends
      // to the closed file and opens it at the end.
      if (!openAsStepTable(step)) return dropTemp(step);
      for (size_t k = 1; k < items.size(); ++k)
        if (!step->table()->rewrites().pasteFromFile(resolve(items[k]), nullptr, nullptr, 0, nullptr, nullptr))
          return dropTemp(step);
      return 1;
    }
    for (size_t k = 1; k < items.size(); ++k) {
      cQry* more = labelled(i, items[k]);
      // A label without a table is passed over here, while a missing first one fails the step,
      // since it supplies the fields of the result.
      if (!more || !more->table()) continue;
      if (!copyAll(more->table(), step->tempPath, COPY_APPEND)) return dropTemp(step);
    }
    return openAsStepTable(step) ? 1 : dropTemp(step);
  }

  cQryList& steps;
  cString folder;
};

// The result step's table as the caller's own temporary table.
cTable* handOver(cQry* result, char* resultPath) {
  // The file already belongs to the run, so it is given away as it is. Emptying the path keeps the
  // final cleanup from deleting it under the caller.
  if (result->tempPath.hasContent()) {
    std::snprintf(resultPath, QO_MAX_PATH, "%s", static_cast<const char*>(result->tempPath));
    result->tempPath = "";
    return result->takeTable().release();
  }
  // Without a temporary path the table is the user's own file, opened by a file step and perhaps
  // selected or sorted since. The caller gets a copy, so edits to the result do not reach it.
  cString copy = newTempName();
  std::snprintf(resultPath, QO_MAX_PATH, "%s", static_cast<const char*>(copy));
  if (!copyAll(result->table(), copy, COPY_CREATE)) {
    resultPath[0] = 0;
    return nullptr;
  }
  std::unique_ptr<cTable> table = openTable(copy);
  if (!table) {
    killTempTable(copy);
    resultPath[0] = 0;
  }
  return table.release();
}

}  // namespace

cTable* queryResultTable(const cQueryFile& file, char* resultPath, const char* documentPath) {
  if (resultPath) resultPath[0] = 0;
  cQryList steps;
  if (!file.load(steps)) return nullptr;
  if (steps.count() == 0) {
    qoErrorSetMsg(kMsgQueryEmpty);
    return nullptr;
  }
  cQueryRun run(steps, documentPath ? documentPath : file.path());
  // Drops a cancel left from earlier work, which would otherwise stop the run before its first
  // step.
  qoApp()->clearUserCancel();
  int stoppedAt = -1;
  for (int i = 0; i < steps.count(); ++i) {
    // A cancel is noticed between steps; the step that was about to start is then named as the
    // stopping point.
    if (qoApp()->catchUserCancel() || !run.runStep(i)) {
      stoppedAt = i;
      break;
    }
  }
  cTable* result = nullptr;
  cQry* named = nullptr;
  if (stoppedAt < 0) {
    cQry* last = run.previous(steps.count());
    if (!last || !last->table()) {
      // A last step without a table (a failed step leaves none) counts as
      // no result.
      qoErrorSetMsg(kMsgQueryNoResult);
    } else {
      char buffer[QO_MAX_PATH] = {};
      result = handOver(last, resultPath ? resultPath : buffer);
    }
    if (!result) {
      stoppedAt = steps.count();
      named = last ? last : steps.item(steps.count() - 1);
    }
  } else {
    named = steps.item(stoppedAt);
  }
  // Every temporary table but the result goes with the run.
  std::vector<cString> leftOver;
  // Paths and task text are collected before removeAll, since both are read from the steps. The
  // files are deleted after it, when the steps no longer hold their tables open.
  for (int i = 0; i < steps.count(); ++i)
    if (steps.item(i)->tempPath.hasContent()) leftOver.push_back(steps.item(i)->tempPath);
  cString task;
  if (named) task << kMsgQueryTaskPrefix << (stoppedAt + 1) << ": " << named->actName();
  steps.removeAll();
  for (const cString& path : leftOver) killTempTable(path);
  if (named) qoErrorSetTask(task);
  return result;
}

void queryDeleteResult(const char* resultPath) { killTempTable(resultPath); }
