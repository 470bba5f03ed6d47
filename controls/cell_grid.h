// cCell: the general grid of rows and columns (window class "qoOBJTABLE").
// It keeps no data: it asks its owner (the parent window) for the row
// count, the kind and content of every cell it paints and for every
// change, through DOC_NOTIFY notifications with the CELLN_ codes. It has a
// column header, a row-marker column with the append row "+", three typed
// edits that serve the current cell in place (left, right and centre
// aligned), a cell button, a drop-down list and a colour list opened in
// cells, row selection in the marker column, rows dragged within and
// between grids, popup menus, painting and vertical scrolling.
#pragma once

#include <cstdint>
#include <vector>

#include "core/cstring.h"
#include "platform/wintypes.h"
#include "shell/wnd.h"

class cEdit;
class cButton;
class cCombo;
class cColorCombo;

// One column: the title (kept alive by the caller), its width in pixels,
// the text limit of its editor and its flags.
struct FLDATTR {
  const char* title;
  int32_t width;
  uint16_t textLimit;
  uint16_t flags;
};
enum : uint16_t { FLDATTR_CENTER = 0x1, FLDATTR_RIGHT = 0x2, FLDATTR_OPENABLE = 0x4 };

// The kinds of cell the owner answers in its display information.
enum : int32_t { CELLKIND_TEXT = 0, CELLKIND_CHECK = 1, CELLKIND_COLOR = 2, CELLKIND_LIST = 3 };

// What the owner fills for one cell on CELLN_GETDISPINFO. Before each
// query the grid sets column and row, empties the text and zeroes kind and
// bold; check, colour and icon keep the previous answer.
struct cCellDispInfo {
  int32_t column = 0;
  int32_t row = 0;
  int32_t kind = 0;
  cString text;
  int32_t check = 0;
  COLORREF colour = 0;
  HICON icon = nullptr;
  int32_t bold = 0;
};

// The record of CELLN_CHANGED.
struct CELLVALUE {
  int32_t column;
  int32_t row;
  int32_t kind;  // CELLKIND_TEXT typed, CELLKIND_COLOR or CELLKIND_LIST chosen
  const char* text;
  COLORREF colour;
};

// Style bits.
enum : uint32_t {
  CELL_NOAPPEND = 0x0001,
  CELL_NOINSERT = 0x0002,
  CELL_NODELETE = 0x0004,
  CELL_NODROP = 0x0008,
  CELL_READONLY = 0x0010,
  CELL_NOEDGE = 0x0020,
  CELL_NOHEADER = 0x0040,
  CELL_NOMARKER = 0x0080,
  CELL_NOIME = 0x0100,
};

// The popup-menu commands of the grid; an owner's items are 100 and above.
enum : int {
  CELLCMD_INSERTROW = 90,
  CELLCMD_DELETEROWS = 91,
  CELLCMD_UNDO = 92,
  CELLCMD_COPY = 93,
  CELLCMD_CUT = 94,
  CELLCMD_PASTE = 95,
  CELLCMD_CLEAR = 96,
  CELLCMD_SELECTALL = 97,
  CELLCMD_OWNER = 100,
};

inline constexpr int kCellMaxColumns = 99;

class cCell : public cWnd {
 public:
  // Creates the grid's window as a child of `parent`; the object owns the
  // window and destroys it when deleted.
  cCell(HWND parent, uint16_t id, uint32_t style);
  // An object for a window of the class made by name: the window owns it.
  cCell();
  ~cCell() override;
  cCell(const cCell&) = delete;
  cCell& operator=(const cCell&) = delete;

  void setFocus() override;
  // Deletes the selected rows or the current row (the argument is unused).
  void deleteRow(int row) override;

  void SetFldAttr(int count, const FLDATTR* columns);
  void setStyle(uint32_t style);
  uint32_t style() const { return styleBits; }
  int isWindowMode() const { return windowOwnsObject; }
  int entries() const;
  void EntryChanged();
  int GetCol() const { return curCol; }
  int GetRow() const { return curRow; }
  int topRow() const { return top; }
  int isSelected() const { return selAnchor >= 0 && selEnd >= 0; }
  int GetRange(int* first, int* last) const;
  int SetCurRow(int row);
  int CloseEdit();
  void RepaintCell(int column, int row);
  void RepaintRow(int row);
  void RepaintCol(int column);
  void repaintFromCol(int column);
  void repaintDown(int row);
  const FLDATTR* get_fldattr(int column) const;
  void calc_xfld();
  int get_fldX(int column) const;
  void get_cellrect(RECT* out, int column, int row) const;
  int getY(int row) const;
  const cCellDispInfo& GetDispInfo(int column, int row);
  int rowHeight() const { return rowCy; }
  int headerHeight() const { return headerCy; }
  int markerWidth() const { return markerCx; }
  HWND headerWnd() const { return header; }
  cEdit* currentEditor() const { return curEdit; }
  cButton* cellButton() const { return button; }
  cCombo* dropList() const { return dropDown; }
  cColorCombo* colorList() const { return colors; }
  // 1 while the current editor covers the cell and holds the edit.
  int isEditing() const;

  void onDocReset();
  void show_vscroll();
  void setTopRow(int row);
  void gotoCursor();
  int getRowWithPos(int y) const;
  void selClear();
  void invertRow(int first, int last);
  void move_button();
  int setCurRow2(int row);

  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

 private:
  friend class cCellAccess;
  void create(HWND window);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT notify(WORD code, int column, int row, void* data = nullptr, int32_t value = 0) const;
  LRESULT onNotify(WORD code, void* record);
  void onCommand(int id, int code);

  // The current cell and editing.
  int canOpen(int column, int row) const;
  int canEdit(int column, int row) const;
  int lastReachableRow() const;
  void editRect(RECT* out, int column, int row) const;
  void move_block();
  void hide_block();
  void show_block();
  void parkEditor();
  int edit_expand();
  void edit_cur();
  void edit_new();
  int setCurCol(int column);
  void moveLeft();
  void moveRight();
  void moveEnd();
  void moveRows(int delta);
  int pageRows() const;
  void OpenSelect();
  void listChosen(int id, int code);
  void insertRow();
  void ditto();
  void onKeyDown(int key);
  LRESULT editCommand(UINT message);
  void jump(int x, int y, bool left);
  void cellMenu(POINT screen);
  void selectionMenu(POINT screen);
  void menuCommand(int id);
  int cellMenuItems(HMENU menu);

  // Selection, header and dragging rows.
  void modifySel(int row);
  void selectAll();
  bool rowSelected(int row) const;
  void onLeftDown(int x, int y);
  void onMouseMove(int x, int y);
  void onLeftUp(int x, int y);
  void onRightDown(int x, int y);
  void onContextMenu(int x, int y);
  LRESULT onHeaderNotify(const void* header);
  void trackLine(int item, int width);
  int dragKind() const;
  LRESULT dropQuery(int kind) const;
  void drop(int kind, const void* info);

  // Painting and scrolling.
  void onPaint();
  int paintCell(HDC dc, int column, int row);
  void onVScroll(int code, int position);
  void onWheel(int delta);
  void onSize();
  int rowsShown() const;
  int clientHeight() const;

  uint32_t styleBits = 0;
  HWND header = nullptr;
  cEdit* curEdit = nullptr;
  cEdit* leftEdit = nullptr;
  cEdit* rightEdit = nullptr;
  cEdit* centreEdit = nullptr;
  cButton* button = nullptr;
  cColorCombo* colors = nullptr;
  cCombo* dropDown = nullptr;
  int32_t selecting = 0;
  int32_t dragging = 0;
  int32_t pressedInSelection = 0;
  int32_t selAnchor = -1;
  int32_t selEnd = -1;
  std::vector<FLDATTR> columns;
  int32_t top = 0;
  int32_t curCol = 0;
  int32_t curRow = 0;
  int32_t blockCol = -1;
  int32_t blockRow = -1;
  int32_t colX[kCellMaxColumns + 1] = {};
  HFONT boldFont = nullptr;
  int32_t rowCy = 16;
  int32_t headerCy = 0;
  int32_t markerCx = 20;
  int32_t checkCx = 0;
  int32_t checkCy = 0;
  cCellDispInfo disp;
  int32_t windowOwnsObject = 0;
  HDC trackDc = nullptr;
  int32_t trackX = -1;
  int32_t quietEditor = 0;
};

cCell* newCell();
cCell* newCell(HWND parent, uint16_t id, uint32_t style);
void deleteCell(cCell* cell);
// The grid object of a window of the class, or null.
cCell* cellOf(HWND window);
// Hands the grid's class its procedure, so that a window of the class made
// by its name (by a dialog template or a host) is a grid from the first,
// before any grid object was made; the library start calls it.
void useCellGridClass();
