// Copying the grid's records into another table: the marked rows or all of
// them, every field or the chosen ones, added to the target, put in place
// of its records or made into a new table, with a report of what was
// copied and refused. The other kinds of target are exports
// (table_view_export.cpp).
// Exercised by tests/tableview/grid_copy_test.cpp.
#include <string>
#include <vector>

#include "controls/frame.h"
#include "core/error_state.h"
#include "core/files.h"
#include "core/messages.h"
#include "core/notification.h"
#include "platform/text/charcase.h"
#include "services/message_boxes.h"
#include "shell/copy_to_file_dialogs.h"
#include "storage/rewrites/table_copies.h"
#include "storage/rewrites/table_rewrites.h"
#include "storage/tables/table.h"
#include "storage/tables/table_name.h"
#include "tableview/table_view.h"

namespace {

// A table this copy made and will not keep goes with all its files (its
// blob store too), whatever stops that on the way staying unsaid: the
// person hears of what made the copy fail, or of nothing.
void removeMadeTable(const char* path) {
  qoErrorStop();
  cTableName(path).kill();
  qoErrorStart();
}

// Two names of one file, whatever their case and separators.
bool sameTablePath(const char* a, const char* b) {
  std::string x = a ? a : "", y = b ? b : "";
  for (std::string* p : {&x, &y})
    for (char& c : *p)
      if (c == '\\') c = '/';
  return lstrcmpiA(x.c_str(), y.c_str()) == 0;
}

}  // namespace

std::string recordsCopiedReport(const cCopyToFile& copy, int refusedByCondition) {
  std::string text = kMsgRecordsCopiedHead + std::to_string(copy.appended);
  const int refused = copy.refusedKey + copy.refusedLink + refusedByCondition;
  if (refused == 0) return text;
  text.append("\n").append(kMsgRecordsNotCopiedHead).append(std::to_string(refused));
  const std::pair<const char*, int> lines[] = {{kMsgRecordsDuplicateKeyHead, copy.refusedKey},
                                               {kMsgRecordsNoParentHead, copy.refusedLink},
                                               {kMsgRecordsFailedConditionHead, refusedByCondition}};
  for (const auto& [head, count] : lines)
    if (count > 0) text.append("\n").append(head).append(std::to_string(count));
  return text;
}

int cTableView::copyRecords() {
  if (!documents.commitsFirst()) return 0;
  std::vector<int32_t> chosen(static_cast<size_t>(table->fldCount()) + 1, 0);
  CopyFileSettings settings;
  settings.fields = chosen.data();
  // The frame's document: a query's grid names its query, in whose folder
  // a relative target lands, not its temporary result table.
  const char* document = frame && frame->docfile()[0] ? frame->docfile() : table->path();
  if (!DlgCopyToFile(hwnd, table, document, settings)) return 0;
  if (settings.kind != COPYKIND_TABLE) return exportRecords(settings, chosen.data());

  cCopyToFile copy;
  copy.target = settings.path;
  copy.first = static_cast<int32_t>(selection.isRecSelected() ? selection.recSelFirst() : 0);
  copy.last = static_cast<int32_t>(selection.isRecSelected() ? selection.recSelLast() : entries() - 1);
  copy.fields = settings.fieldCount > 0 ? chosen.data() : nullptr;
  copy.fieldCount = settings.fieldCount;
  const bool ownTable = sameTablePath(settings.path, table->path());
  int copied = 0;
  if (qoIsFile(settings.path)) {
    int mode = COPY_APPEND, runTrigger = 1;
    if (!DlgCopyToFileExists(hwnd, &mode, &runTrigger)) return 0;
    copy.runTrigger = static_cast<uint32_t>(runTrigger);
    if (mode == COPY_CREATE && ownTable) {
      MbOK(hwnd, kMsgCopyOntoOwnTable);
      return 0;
    }
    // A new table in place of the old one is written beside it and
    // swapped in whole, its forms and reports going with the swap, so
    // that a crash or a full disk on the way leaves the old target as it
    // was with them, or the new one without them.
    copy.mode = mode;
    copied = table->rewrites().copyToFile(copy);
  } else {
    copy.mode = COPY_CREATE;
    copy.runTrigger = 0;
    copied = table->rewrites().copyToFile(copy);
    if (!copied) removeMadeTable(settings.path);
  }
  if (!copied) {
    qoErrorShow(hwnd);
    return 0;
  }
  if (ownTable) onDocReset(0, 0);
  // No condition of the target refuses records apart from the key and
  // the link, so that count stays 0.
  MbOK(hwnd, recordsCopiedReport(copy, 0).c_str());
  cNoti done;
  done.text = settings.path;
  done.send(hwnd, NOTI_RECORDSCOPIED);
  if (settings.viewAfter) {
    cNoti open;
    open.hwndFrom = hwnd;
    open.docName = settings.path;
    open.postTop(NOTI_OPENDOC);
  }
  return 1;
}
