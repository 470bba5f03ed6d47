// cTableView: the grid view of a table (or of a query's result table), the
// window of class "qoLISTVIEWDATA" inside a document frame. It shows a
// header row of field names and one row per record of the table's current
// order, with the new row after the last record while appending is
// allowed; a block cursor marks the current record and column. Forms embed
// it for their child-table, sub-table and base-table objects.
//
// Users browse and edit in it: a cell is edited in place by one typed
// edit laid over it, rows are added through the new row and deleted,
// columns and rows are selected, columns moved, sized, hidden and shown,
// and a cell copied to the clipboard; its records are copied into another
// table or written out as the files of other programs, and printed as a
// list. Macro actions, macros and procedure texts run on its records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/cstring.h"
#include "platform/wintypes.h"
#include "shell/view.h"
#include "tableview/grid_actions.h"
#include "tableview/grid_documents.h"
#include "tableview/grid_editor.h"
#include "tableview/grid_menus.h"
#include "tableview/grid_mouse.h"
#include "tableview/grid_moves.h"
#include "tableview/grid_painter.h"
#include "tableview/grid_selection.h"
#include "tableview/list_preview.h"

class cCopyToFile;
class cFid;
class cFindRequest;
class cOpen;
class cPrintSheet;
struct CopyFileSettings;

extern "C" HWND createTableView(HWND frameWindow, int id, cOpen* request);

class cTableView : public cView {
  friend class cGridActions;
  friend class cGridDocuments;
  friend class cGridMenus;
  friend class cGridMouse;
  friend class cGridEditor;
  friend class cGridPainter;
  friend class cGridMoves;
  friend class cGridSelection;
  friend class cListPreview;

 public:
  // The record selectors' strip at the left; the data area starts there.
  static constexpr int kSelectorCx = 17;

  cTableView();
  ~cTableView() override;

  // cWnd / cView operations the grid overrides.
  void setFocus() override;
  // 9 or 10 while the list preview shows a table's or a query's list.
  uint16_t viewType() override { return preview ? static_cast<uint16_t>(kind + 8) : kind; }
  long entries() const override;
  int setRecStatus(int32_t status) override;
  int unselect(int how) override;
  // Deletes (1) or undeletes (0) the marked rows, else the current record.
  void deleteRow(int deleteFlag) override;
  // The marked rows, or else a stored current record that is (to undelete)
  // or is not (to delete) marked deleted, in a grid that may edit.
  bool rowChangeable(int deleteFlag) const override;
  int shuffle() override;
  // Procedure text run on the current record (mode 0), on every record
  // (1) or on every record after a backup of the table (2).
  void runProc(const char* text, int mode) override;
  // Prints the records as a list in a print format chosen first; the print
  // dialog first when showDialog is set. 1 when every page went out.
  int print(int showDialog) override;
  // The page set-up of the list through the designer's dialog.
  int printSetup() override;

  // The list preview: one page of the list in the layout window, whole or
  // at actual size, its guide lines dragged to change the format.
  int previewActive() const { return preview; }
  void zoom() override;
  int printOnPreview(int showDialog);

  LRESULT wndProc(UINT message, WPARAM wParam, LPARAM lParam);
  void attach(HWND window) { hwnd = window; }
  void OnCreate();

  // Read-only switches of forms: no new row / no changes to records; a
  // grid that is not referable is read-only altogether.
  void SetNoAppendEx(int on);
  void SetNoModifyEx(int on);
  void setReferable(int on) { referable = on; }
  int updatable() const override;
  int appendable() const override;
  int canEdit() const;

  // Records (the record buffer holds the current one).
  void readCurRecord() override;
  // The new row of a child grid takes its link fields from the form's
  // stored record.
  int makeNewRecord(char* buffer) override;
  // Record n, or an empty record at or beyond entries; a read error shown.
  void getRecord(long n, char* buffer);
  int saveCurRec();
  // The current record's field set as DOC_SETFLDVALUE sets it: the record
  // is locked for writing first.
  int setFldValue(int field, const void* value);
  void onDocUndoRecord();
  // The marked records, or all, copied into another table or exported to
  // a workbook, text or dBASE file (the copy dialog asks where, which kind
  // and which fields); 1 when something was written.
  int copyRecords();
  // The language's tableSetFld list shows its fields through the view.
  int showFieldSet(const int32_t* pairs) override { return selection.ShowFldSet(pairs); }

  // Layout and resets.
  void ptable_changed();
  void onDocReset(int kind, long record);
  HFONT gridFont() const;
  int lineHeight() const;

  int offCurrentRno(long d);
  // The first cell of a shown column whose text matches the request, from
  // the cell after the current one (flag 1: from the first or, upward, the
  // last cell); 1 with its record and column, 0 with the message.
  int find_allfld(const cFindRequest* find, long* record, int* column);

  cFid* layout() const { return fid; }

  // List printing. The print format to use, after asking which: 1 with the
  // view's print sheet ready (metrics, strips and pages worked out); 0 when
  // cancelled (error state clear) or failed (message in the error state).
  int loadPrintFormat();
  // Asks whether a changed format is kept and keeps it; 0 when cancelled.
  int savePrintInfo();
  // The view's sheet stored as the print name's item in the dictionary of
  // the table file (no sheet: the item is deleted); 1/0.
  int savePrintList(const char* tablePath, const char* name);
  // The print name's item read into the sheet; 0 with the message.
  int loadPrintList(const char* tablePath, const char* name, cPrintSheet* sheet);
  void initPrintFids(cPrintSheet* sheet, const char* list);
  void initPrintFidsNew();
  // The grouped copy of the records for a sheet in group mode.
  int makeGroupTable();
  cPrintSheet* printSheetOf() const { return printSheet; }
  long topRow() const { return topRno; }
  int currentColumn() const { return curFid; }
  HWND parentForm() const { return parentFormWnd; }
  HWND ownerForm() const { return ownerFormWnd; }

  uint16_t rights = 0;
  cString layoutText;
  // The list preview and its layout window.
  cListPreview listPreview{*this};
  // The marked columns and rows and what is done to them.
  cGridSelection selection{*this};
  // The current cell moved by keys and scroll bars.
  cGridMoves moves{*this};
  // The grid's painting and the places of its cells.
  cGridPainter painter{*this};
  // The cell editor and the lookup list.
  cGridEditor cellEdit{*this};
  // The mouse on the grid: clicks, drags and their timers.
  cGridMouse mouse{*this};
  // The grid's pop-up menus and their commands.
  cGridMenus menus{*this};
  // The document messages the frame and the application send.
  cGridDocuments documents{*this};
  // Macro actions, macros and procedure texts run on the grid.
  cGridActions actionRunner{*this};

 private:
  friend HWND(::createTableView)(HWND frameWindow, int id, cOpen* request);

  // The print job of the sheet as it stands: the print dialog when asked,
  // the printer chosen taken over, the pages worked out and printed.
  int printFromSheet(int showDialog);

  // Sends the notification with the value to the parent; its answer.
  LRESULT notify(WORD code, int32_t value);

  int exportRecords(const CopyFileSettings& settings, const int32_t* chosen);
  void showComment();

  long topRno = 0;
  int32_t preview = 0;
  cPrintSheet* printSheet = nullptr;
  std::vector<char> scratch;
  // The current record as its row showed it before a write, for the cells
  // the write changes.
  std::vector<char> beforeWrite;
  // A query's result: its temporary table file, deleted with the view
  // together with the table, which the view owns then.
  char resultPath[260] = {};
  bool ownsResult = false;
  cFid* fid = nullptr;
  uint16_t curFid = 0;
  HFONT requestFont = nullptr;
  HWND ownerFormWnd = nullptr;
  HWND parentFormWnd = nullptr;
  int32_t referable = 1;
  int32_t noAppend = 0;
  int32_t noModify = 0;
  int32_t vscrollShown = 1;
};

// A number too wide for its column, in exponent form with one significant
// digit and three exponent digits (123456 is "1e+005").
std::string cellExponentText(double value);

extern "C" {
// The grid of the open request inside the frame window: a table (kind 1)
// or a query's result (kind 2); the grid's window, or null with the error
// shown (table) or left in the error state (query).
HWND createTableView(HWND frameWindow, int id, cOpen* request);
LRESULT CALLBACK ListViewDataProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The list preview's layout window ("qoLISTPREVIEW").
LRESULT CALLBACK ListLayoutProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}

// The report after records were copied into a table: the number copied,
// then, when any were refused, their sum and a line for each reason.
std::string recordsCopiedReport(const cCopyToFile& copy, int refusedByCondition);
