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

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cstring.h"
#include "platform/wintypes.h"
#include "shell/view.h"
#include "tableview/list_preview.h"

class cAction;
class cCopyToFile;
class cButton;
class cMacro;
class cCombo;
class cComboProp;
class cEdit;
class cFid;
class cFindRequest;
class cNoti;
class cOpen;
class cPrintSheet;
struct CopyFileSettings;

extern "C" HWND createTableView(HWND frameWindow, int id, cOpen* request);

class cTableView : public cView {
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
  // A range of records; how many changed (0 on refusal or failure).
  long deleteRow2(long first, long last, int deleteFlag);
  int shuffle() override;
  // Procedure text run on the current record (mode 0), on every record
  // (1) or on every record after a backup of the table (2).
  void runProc(const char* text, int mode) override;
  // Prints the records as a list in a print format chosen first; the print
  // dialog first when showDialog is set. 1 when every page went out.
  int print(int showDialog) override;
  // Macro actions and macros run on the grid; 1, or 0 with the message in
  // the error state (shown when asked).
  int runAction(cAction* action, int showError);
  int runMacro(cMacro* macro);
  LRESULT onDocRunMacro(cMacro* macro);
  // The macro of the name: the table's unless the name says otherwise.
  int findGridMacro(cMacro& macro, const char* name);
  // The page set-up of the list through the designer's dialog.
  int printSetup() override;

  // The list preview: one page of the list in the layout window, whole or
  // at actual size, its guide lines dragged to change the format.
  int previewActive() const { return preview; }
  void zoom() override;
  int printOnPreview(int showDialog);

  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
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
  // Parses the editor's text into the record buffer; 0 with the message
  // shown when the text is refused (the editor keeps it).
  int updateValue();
  // The editor: one typed edit for all cells, parked collapsed on the
  // current cell (it only takes the keys) and expanded while typing.
  cEdit* cellEditor() const { return editor; }
  int editExpand();
  void editCur(int caretToEnd);
  void editSet(const char* text, int modified);
  void ditto();
  int copyToClipboard();
  // A cell's text as the grid shows it.
  std::string cellValue(const char* buffer, int column) const;
  void showPanel();
  // Lookup cells: the field's lookup properties (null for another field),
  // the list dropped under the current cell, the chosen record taken in.
  const cComboProp* lookupOf(int column) const;
  int isPopupFid(int column) const;
  void popSource();
  void comboSelected();
  cButton* lookupButton() const { return popupButton; }
  cCombo* lookupCombo() const { return lookupList; }
  // The source table kept from the last lookup; null when none.
  cTable* keptLookupSource() const { return lookupSource; }
  // Column and row selections, and the columns' showing and order.
  int isRecSelected() const { return rnoSelA >= 0 && rnoSelB >= 0; }
  long recSelFirst() const { return std::min(rnoSelA, rnoSelB); }
  long recSelLast() const { return std::max(rnoSelA, rnoSelB); }
  int isFldSelected() const { return fidSel; }
  int fldSelFirst() const { return std::min(fidSelA, fidSelB); }
  int fldSelLast() const { return std::max(fidSelA, fidSelB); }
  void freeRecSelected();
  void freeFldSelected();
  void modi_RecSel(long record);
  void modi_FidSel(int column);
  int checkRow();
  // The marked records, or all, copied into another table or exported to
  // a workbook, text or dBASE file (the copy dialog asks where, which kind
  // and which fields); 1 when something was written.
  int copyRecords();
  int checkAll();
  void checkAllToggle();
  int hideColumns();
  int hide_fids(int first, int last);
  int show_prevfid(int column);
  int showColumns();
  void insertRow();
  // Moves the selected columns to stand before column `to`.
  int moveSelectedColumns(int to);
  int SortFld(int descending);
  int sortRelease();
  // Shows only the listed fields: pairs of field number and width in
  // characters, ended by a negative number.
  int ShowFldSet(const int* pairs);
  // The language's tableSetFld list reaches ShowFldSet through the view.
  int showFieldSet(const int32_t* pairs) override { return ShowFldSet(pairs); }
  // The grid's columns as layout text (the form of a sub-table object's
  // layout and of the open request's columns).
  void fidString(cString& out) const;

  // Layout and resets.
  void ptable_changed();
  void onDocReset(int kind, long record);
  HFONT gridFont() const;
  int lineHeight() const;

  // Moving.
  int setCurrentRno(long r);
  int offCurrentRno(long d);
  int move_CurFid(int column);
  void goto_Cursor();
  int set_TopRno(long t);
  void show_vscroll();
  void setrange_vscroll(int redraw);
  void refreshHScroll();
  void bringColumnIntoView();
  int jump(int x, int y);
  int findFidShowNew(int column) const;
  // The first cell of a shown column whose text matches the request, from
  // the cell after the current one (flag 1: from the first or, upward, the
  // last cell); 1 with its record and column, 0 with the message.
  int find_allfld(const cFindRequest* find, long* record, int* column);

  // Painting.
  void onPaint();
  void cellRect(RECT* out, int column, long record) const;
  void editRect(RECT* out, int column, long record) const;
  int rowTop(long record) const;
  long recordAt(int y) const;
  int columnAt(int x) const;
  void invalidateRows();
  void invalidateFromCurrentRow();
  void invalidateCurrentRow();
  void move_block();
  // The grid's picture drawn into another device context inside the
  // rectangle, for printing and previewing a form that holds the grid.
  void draw_image(HDC dc, const RECT* area);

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

 private:
  friend HWND(::createTableView)(HWND frameWindow, int id, cOpen* request);

  // The print job of the sheet as it stands: the print dialog when asked,
  // the printer chosen taken over, the pages worked out and printed.
  int printFromSheet(int showDialog);

  // Document messages.
  LRESULT onDocMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onDocNotify(WPARAM code, cNoti* noti);
  LRESULT OnDocQueryAvail(WPARAM code);
  LRESULT docMoveRecord(long record);
  LRESULT docFind(cFindRequest* find);
  LRESULT queryClose();
  int commitsFirst();
  // Sends the notification with the value to the parent; its answer.
  LRESULT notify(WORD code, int32_t value);

  // Keys, mouse and scrolling.
  void onKeyDown(int key);
  bool onCtrlKey(int key);
  bool onPlainKey(int key);
  void moveUp(int* atEdge);
  void moveDown(int* atEdge);
  void moveTop();
  void moveBottom();
  void pageUp();
  void pageDown();
  int pageStep() const;
  void toHome();
  void toEnd();
  void toPrev();
  void toNext();
  void toLeft();
  void toRight();
  void onLButtonDown(int x, int y, WPARAM keys);
  void onLButtonUp(int x, int y);
  void onLButtonDblclk(int x, int y);
  void onRButtonDown(int x, int y, WPARAM keys);
  void onMouseMove(int x, int y, WPARAM keys);
  void wm_timer(int id);
  int columnBorderAt(int x) const;
  long rowBorderAt(int y) const;
  bool isMouseOnPushFld(int x, int y);
  void xorLine(int x0, int y0, int x1, int y1);
  void startTimer(int id);
  void stopTimers(int first, int second);
  // Editing.
  void show_edit(int offset, int column, const RECT& rect);
  void hide_edit();
  // The colours of the collapsed editor: those of the block cursor under
  // it, so that it shows only its caret. Null for an open editor.
  HBRUSH collapsedEditorColours(HDC dc, HWND control);
  void makeEditor(bool rightAligned);
  void start_edit(WPARAM keys, int x, int y, int right);
  void clearCell();
  void onCommand(int id, HWND control, int code);
  void setEditorText(const char* text);
  void emptyEditor();
  void makeLookupParts();
  void freeLookupParts();
  void releaseLookupSource();
  void placePopupButton(int column, const RECT& rect);
  void lookupEnded(bool chosen);
  int runActionType(cAction& action);
  int actionProcedure(cAction& action);
  int runProcText(bool all, const char* text);
  int exportRecords(const CopyFileSettings& settings, const int32_t* chosen);
  void pushCell();
  bool fieldLocked(int column) const;
  // Selections and menus.
  void select_fid(int x, bool shift);
  void select_rec(int y, bool shift);
  void key_fid_select();
  void key_rec_select();
  void modi_FidSel_left();
  void modi_FidSel_right();
  void modi_RecSel_up();
  void modi_RecSel_down();
  void invertColumns(int first, int last, HDC paintDc = nullptr);
  void invertRows(long first, long last, HDC paintDc = nullptr);
  bool onFieldSelectionKey(int key);
  void freeSelections();
  void OnContextMenu(int screenX, int screenY);
  void popHeaderMenu(int x, int y, int column);
  void pop_fldmenu(int x, int y, int kind);
  void addRecordItems(HMENU menu);
  void onMenuCommand(int id);
  void quickSelect();
  void SelectQuick(const cFindRequest* find);
  int execShell(uint16_t verb, int showError);
  int afterSort(int ok);
  LRESULT docDeleteAll(int deleteFlag);
  LRESULT docDeleteIf(int deleteFlag, const char* condition);
  LRESULT docMoveFld(int field);
  void selectRecords(UINT message);
  LRESULT docDrop(WPARAM kind, const void* drop);
  LRESULT docSortFields(int physical, const void* list);
  LRESULT docBackup();
  void reportRefused(long refused, int deleteFlag);
  void wm_vscroll(int code, int position);
  void wm_hscroll(int code, int position);
  void scrollPageUp();
  void scrollPageDown();
  void pageLeft();
  void pageRight();
  void sendToMaster(int key);
  void showComment();

  // Painting parts.
  int drawHeader(HDC dc, int rows, const RECT& update);
  // The last pixel column of the shown fields; the workspace lies beyond.
  int columnsRight() const;
  int draw_list(HDC dc, int rows, int right, const RECT& update);
  void disp_line(HDC dc, const char* buffer, long record, const RECT& update);
  int disp_fld(HDC dc, long record, int column, const char* buffer, const RECT& rect, int plain, int erase);
  void draw_RecordSelector(HDC dc, long record, uint8_t flagByte, const RECT& rect);
  void repaintRecordSelector(long record);
  int pictureHeader(HDC dc, int rows, int width, int height);
  void show_block();
  void hide_block();
  int rowsToDraw(int height) const;
  int clientHeight() const;
  int clientWidth() const;

  long topRno = 0;
  int32_t preview = 0;
  cPrintSheet* printSheet = nullptr;
  std::vector<char> scratch;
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
  long blockRecord = -1;
  int blockColumn = -1;
  int hidingBlock = 0;  // a paint while the mark is taken down leaves it to the taker

  cEdit* editor = nullptr;
  cButton* popupButton = nullptr;
  cCombo* lookupList = nullptr;
  cTable* lookupSource = nullptr;
  char lookupSourceName[260] = {};
  char lookupMacroName[100] = {};
  bool editorRight = false;
  int editorQuiet = 0;
  int16_t menuFid = 0;
  int fidSel = 0;
  int fidSelA = -1;
  int fidSelB = -1;
  int fidSelDrag = 0;
  int fidMoveDrag = 0;
  long rnoSelA = -1;
  long rnoSelB = -1;
  int rnoSelDrag = 0;
  int colSizeDrag = 0;
  int sizeFid = 0;
  int sizeX0 = 0;
  int sizeX = 0;
  int rowSizeDrag = 0;
  long sizeRow = 0;
  int sizeY0 = 0;
  int sizeY = 0;
  int pushDown = 0;
  int pushX = 0;
  int pushY = 0;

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
