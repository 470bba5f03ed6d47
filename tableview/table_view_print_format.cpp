// The grid's print formats: which one prints (a stored one chosen by name
// or a new one made from the grid's columns), reading and storing them in
// the table's dictionary, and the question asked when a changed one is
// left.
// Exercised by tests/tableview/print_format_test.cpp.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/data_block.h"
#include "core/error_state.h"
#include "core/messages.h"
#include "core/value_type.h"
#include "language/actions/table_macros.h"
#include "platform/ui/message_box.h"
#include "services/message_boxes.h"
#include "shell/dictionary_name_dialog.h"
#include "storage/dictionary/dictionary.h"
#include "storage/sorting/table_selection.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/designer_module.h"
#include "tableview/print_list_format.h"
#include "tableview/print_sheet.h"
#include "tableview/table_view.h"

namespace {

// Holds the view's current print format as printSheet, which the view owns and deletes when
// replacing it. loadPrintFormat fills it from a stored record or from a copy of the grid's
// columns, measures it, and then turns screen widths into printer widths, so calcMetrics has to
// run before the columns are scaled. The modified flag ties loading to leaving: savePrintInfo asks
// its question only while the flag is set, and stores through savePrintList. makeGroupTable hangs
// a second, derived table on the sheet when it is in group mode.
constexpr uint16_t kGridOverQuery = 2;

// Column widths from screen pixels to the sheet's printer units (the
// layout's row heights are the sheet's own and stay).
void widthsToPrinter(cPrintSheet* sheet) {
  if (!sheet->fids || sheet->screenDpiX <= 0 || sheet->screenDpiY <= 0) return;
  // The factor is printer dpi over screen dpi: at 600 and 96 it is 6.25, so a column of 100 pixels
  // becomes 625 units.
  ciScale(sheet->fids, static_cast<double>(sheet->printerDpiX) / sheet->screenDpiX,
          static_cast<double>(sheet->printerDpiY) / sheet->screenDpiY);
  sheet->fids->calcFidX();
  // Assigned after the scaling, so the heights that calcMetrics gave the sheet are the ones that
  // remain.
  sheet->fids->headerCy = static_cast<int16_t>(sheet->fieldNameHeight);
  sheet->fids->rowCy = static_cast<int16_t>(sheet->recordHeight);
}

void setPrintName(cPrintSheet* sheet, const char* name) {
  // Stops one byte short of the field, so the terminator fits and a longer name is cut.
  size_t n = strnlen(name, sizeof sheet->printName - 1);
  std::memcpy(sheet->printName, name, n);
  sheet->printName[n] = 0;
}

}  // namespace

int cTableView::loadPrintFormat() {
  if (!table) return 0;
  char name[kPrintNameSize + 1] = {};
  // A grid over a query is never asked: it keeps this 2 and gets a new format.
  int choice = 2;
  if (kind != kGridOverQuery) {
    const char* open = printSheet ? printSheet->printName : "";
    choice = DlgSelDicName(hwnd, kMsgPrintFormatCaption, table->path(), DIC_PRINT_LAYOUT, name, open);
    // A table without a dictionary simply has no formats yet.
    if (choice == 2) qoErrorClear();
  }
  if (choice == 1) {
    // The stored format is read into a separate sheet, so a failed load or measurement leaves the
    // current printSheet in place.
    cPrintSheet* sheet = newPrintSheet(this);
    if (!loadPrintList(table->path(), name, sheet)) {
      delete sheet;
      return 0;
    }
    fillPrintFonts(sheet);
    if (!sheet->calcMetrics()) {
      delete sheet;
      return 0;
    }
    widthsToPrinter(sheet);
    delete printSheet;
    printSheet = sheet;
    setPrintName(sheet, name);
    sheet->modified = 0;
    // makeGroupTable works on printSheet, so the new sheet has to be installed first.
    if (sheet->isGroupMode()) makeGroupTable();
  } else if (choice == 2) {
    delete printSheet;
    printSheet = newPrintSheet(this);
    printSheet->marginLeft = printSheet->marginTop = printSheet->marginRight = printSheet->marginBottom = 150;
    printSheet->orientation = printSheet->paperSize = printSheet->paperLength = printSheet->paperWidth = 0;
    fillPrintFonts(printSheet);
    // A new format counts as changed from the start, so savePrintInfo offers to store it even when
    // nobody edited it.
    printSheet->modified = 1;
    if (!printSheet->calcMetrics()) return 0;
    initPrintFidsNew();
  } else {
    // Any other choice gives up: the sheet in use stays and a pending error is dropped.
    qoErrorClear();
    return 0;
  }
  printSheet->sizePrintFids();
  return 1;
}

void cTableView::initPrintFidsNew() {
  if (!printSheet) return;
  deleteFid(printSheet->fids);
  // The grid's columns are cloned, so changing the print layout leaves the screen columns alone. A
  // view without columns gets them from the table.
  printSheet->fids = fid ? fid->clone(1) : ciCreate(table, nullptr, nullptr, 0, nullptr, 0);
  cFid* columns = printSheet->fids;
  for (int i = 0; i < columns->count(); ++i) {
    // A new format starts without totals, whatever the grid sums, and its number columns are
    // aligned right.
    columns->removeFlag(i, FID_SUM);
    if (table && isPrintNumberType(table->fldType(columns->fldNo(i)))) columns->addFlag(i, FID_RIGHT);
  }
  widthsToPrinter(printSheet);
  printSheet->rebuildFieldRoles();
}

void cTableView::initPrintFids(cPrintSheet* sheet, const char* list) {
  if (sheet) buildOldPrintColumns(*sheet, table, list);
}

int cTableView::loadPrintList(const char* tablePath, const char* name, cPrintSheet* sheet) {
  int ok = 0;
  if (!name || !*name) {
    qoErrorSetMsg(kMsgPrintFormatNoName);
  } else {
    cData item;
    PrintListRecord record;
    // The record is applied only after both reading and decoding succeed; until then the sheet is
    // untouched.
    if (dicxGetData(tablePath, name, DIC_PRINT_LAYOUT, item) &&
        decodePrintList(item.dataptr(), item.size(), record)) {
      applyPrintList(record, table, *sheet);
      ok = 1;
    }
  }
  if (!ok) qoErrorSetTask(kMsgTaskLoadPrintList);
  return ok;
}

int cTableView::savePrintList(const char* tablePath, const char* name) {
  // Without a sheet, saving means removing the stored item of that name.
  if (!printSheet) return dicxDeleteData(tablePath, name, DIC_PRINT_LAYOUT);
  std::string bytes = encodePrintList(printListOfSheet(*printSheet, table));
  // Put in the old item's place: a failed write keeps the old format.
  return dicxReplaceData(tablePath, name, DIC_PRINT_LAYOUT, bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Returns 0 when the user cancels the question or the naming, which tells the caller to stay; 1
// lets it go on.
int cTableView::savePrintInfo() {
  if (kind == kGridOverQuery || !printSheet || !printSheet->modified) return 1;
  setFocus();
  bool unnamed = printSheet->printName[0] == 0;
  int answer = MbYNC(hwnd, unnamed ? kMsgPrintFormatAskSaveNew : kMsgWordAskSave);
  if (answer == IDCANCEL) return 0;
  if (answer == IDNO) {
    // Declining clears the flag, so the same changes are not asked about again.
    printSheet->modified = 0;
    return 1;
  }
  if (unnamed) {
    // Naming a new format is the designer's: without it nothing is kept.
    if (!designerHas("DlgNewDicName")) return 1;
    char name[kPrintNameSize] = {};
    if (!designerNewDicName(hwnd, name, this, DIC_PRINT_LAYOUT)) return 0;
    setPrintName(printSheet, name);
  }
  int stored = savePrintList(table->path(), printSheet->printName);
  printSheet->modified = 0;
  if (!stored) qoErrorShow(hwnd);
  return 1;
}

int cTableView::makeGroupTable() {
  if (!printSheet) return 1;
  // The old table and its name go first, so whichever way this ends, groupTable is either null or
  // the table opened by this call.
  delete printSheet->groupTable;
  printSheet->groupTable = nullptr;
  printSheet->groupTableName.kill();
  if (!printSheet->isGroupMode()) return 1;
  if (!designerMakeListGroup(printSheet, table)) return 1;
  cTable* grouped = newOpenTable(static_cast<const char*>(printSheet->groupTableName));
  if (!grouped) {
    // A group table that cannot be opened is no failure here: the error is dropped and the sheet
    // goes on without one.
    qoErrorClear();
    return 1;
  }
  if (!(printSheet->flags & PL_GROUP_LABELS)) grouped->selection().invert();
  printSheet->groupTable = grouped;
  return 1;
}
