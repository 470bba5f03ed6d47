// cTableView: the grid view of a table (or of a query's result table), the
// window of class "qoLISTVIEWDATA" inside a document frame. It shows a
// header row of field names and one row per record of the table's current
// order, with the new row after the last record while appending is
// allowed; a block cursor marks the current record and column. Forms embed
// it for their child-table, sub-table and base-table objects.
//
// This is the grid as far as browsing goes: the column layout, painting,
// moving the current record and column by keys, mouse and scroll bars, the
// read-only flags, the link of a child-table grid to its form, and the
// document messages a form and the main window send it. Cell editing, the
// record transfers, the grid's commands and macros and list printing are
// not here: the messages that need them fail with a message.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/cstring.h"
#include "platform/wintypes.h"
#include "shell/view.h"

class cFid;
class cFindRequest;
class cNoti;
class cOpen;

extern "C" HWND createTableView(HWND frameWindow, int id, cOpen* request);

class cTableView : public cView {
 public:
  // The record selectors' strip at the left; the data area starts there.
  static constexpr int kSelectorCx = 17;

  cTableView();
  ~cTableView() override;

  // cWnd / cView operations the grid overrides.
  void setFocus() override;
  uint16_t viewType() override { return kind; }
  long entries() const override;
  int setRecStatus(int32_t status) override;
  int unselect(int how) override;

  LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
  void attach(HWND window) { hwnd = window; }
  void OnCreate();

  // Read-only switches of forms: no new row / no changes to records; a
  // grid that is not referable is read-only altogether.
  void SetNoAppendEx(int on);
  void SetNoModifyEx(int on);
  void setReferable(int on) { referable = on; }
  int updatable() const;
  int appendable() const;
  int canEdit() const;

  // Records (the record buffer holds the current one).
  void readCurRecord();
  // Record n, or an empty record at or beyond entries; a read error shown.
  void getRecord(long n, char* buffer);
  int saveCurRec();
  // The current record's field set as DOC_SETFLDVALUE sets it: the record
  // is locked for writing first.
  int setFldValue(int field, const void* value);
  void onDocUndoRecord();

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

  cFid* layout() const { return fid; }
  long topRow() const { return topRno; }
  int currentColumn() const { return curFid; }
  HWND parentForm() const { return parentFormWnd; }
  HWND ownerForm() const { return ownerFormWnd; }

  uint16_t rights = 0;
  cString layoutText;

 private:
  friend HWND(::createTableView)(HWND frameWindow, int id, cOpen* request);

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
  int writeCurRecord(uint32_t* outFlags);
  int newRecChanged(const char* buffer);
  int dropChanges();
  int notBuilt(const char* message);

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
  void onLButtonDown(int x, int y);
  void onLButtonDblclk(int x, int y);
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
  int draw_list(HDC dc, int rows, int right, const RECT& update);
  void disp_line(HDC dc, const char* buffer, long record, const RECT& update);
  int disp_fld(HDC dc, long record, int column, const char* buffer, const RECT& rect, int plain, int erase);
  void draw_RecordSelector(HDC dc, long record, uint8_t flagByte, const RECT& rect);
  void repaintRecordSelector(long record);
  void show_block();
  void hide_block();
  int rowsToDraw(int height) const;
  int clientHeight() const;
  int clientWidth() const;

  long topRno = 0;
  std::vector<char> scratch;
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
}
