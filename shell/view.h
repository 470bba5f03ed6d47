// cView: the base of every document view (table and query grids, forms,
// reports, rich text). It adds to cWnd what every view shares: its kind,
// its base table and frame, the record status of the current record with
// the record lock that goes with it, a busy bracket, and the operations
// the frame, the main window, the action executor and the language call on
// any view without knowing its kind. The defaults here work from the base
// table's dictionary or refuse with a message. A view's window answers
// DOC_VIEWCLASS with its cView; the language reaches the view as its
// cRunView.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/cstring.h"
#include "language/executor/run_view.h"
#include "platform/window/window.h"
#include "shell/wnd.h"
#include "storage/records/record.h"

class cArrayStr;
class cBuffer;
class cFrame;
class cMacro;
class cMenu;
class cSort;
class cTable;
class cUserItem;
class cVarList;

// View types.
enum : uint16_t {
  VIEW_TABLE = 1,
  VIEW_QUERY = 2,
  VIEW_FORM = 3,
  VIEW_REPORT = 4,
  VIEW_TABLE_DESIGN = 5,
  VIEW_QUERY_DESIGN = 6,
  VIEW_FORM_DESIGN = 7,
  VIEW_REPORT_DESIGN = 8,
  VIEW_TABLE_PREVIEW = 9,
  VIEW_QUERY_PREVIEW = 10,
  VIEW_FORM_PREVIEW = 11,
  VIEW_RICH_TEXT = 14,
};

// Whether a view type is a print preview: the back command leaves it first.
inline bool isPreviewView(int viewType) {
  return viewType == VIEW_TABLE_PREVIEW || viewType == VIEW_QUERY_PREVIEW || viewType == VIEW_FORM_PREVIEW;
}
// Whether a view type is a grid outside its preview.
inline bool isGridView(int viewType) { return viewType == VIEW_TABLE || viewType == VIEW_QUERY; }

// Record status of a view's current record.
enum : int32_t {
  REC_IDLE = 0,
  REC_WRITING = 1,   // this view holds the record's lock
  REC_OCCUPIED = 2,  // another user holds it
};

// Open-request flags a view keeps.
enum : int32_t {
  VIEW_NO_MODIFY = 0x0100,
  VIEW_NO_APPEND = 0x0200,
  VIEW_NO_KEY_MOVES = 0x1000,
};

// Whether two records of a table of that record size differ in their
// fields: the record head (flag byte and record number) is not compared.
bool recordFieldsDiffer(const char* a, const char* b, size_t recordSize);

class cView : public cWnd, public cRunView {
 public:
  cView() = default;
  ~cView() override = default;
  cView(const cView&) = delete;
  cView& operator=(const cView&) = delete;

  // The operations every view answers, in this order.
  uint16_t viewType() override { return kind; }
  HWND runWindow() override { return wnd(); }
  // The frame's document file name; "" without a frame.
  virtual const char* filename() const;
  // The source (kind 1) or condition (kind 2) of a name kept in the base
  // table's dictionary (where 1); out is cleared first.
  int proc(int where, uint16_t procKind, const char* name, cString& out) override;
  int procCompiled(int where, uint16_t procKind, const char* name, cBuffer& out) override;
  virtual int procSet(int where, uint16_t procKind, const char* name, const char* text);
  virtual int procRemove(int where, uint16_t procKind, const char* name);
  // A macro, menu or sort definition of the base table's dictionary: op 0
  // reads (the definition emptied first), 1 stores, any other removes.
  virtual int macroData(int where, const char* name, cMacro& macro, int op);
  virtual int menuData(int where, const char* name, cMenu& menu, int op);
  virtual int sortData(int where, const char* name, cSort& sort, int op);
  // The names of the base table's dictionary items of a kind, "T:" before
  // each with the prefix flag.
  virtual int dicNameList(int where, cArrayStr& out, uint16_t itemKind, int prefix);
  virtual void runProc(const char*, int) {}
  virtual cUserItem* uiTop() const { return nullptr; }
  // A new list of the view's variables, which the caller frees; null when
  // the view has none.
  virtual cVarList* varList() const { return nullptr; }
  virtual int print(int how);
  virtual int printSetup();
  virtual void zoom() {}
  virtual void menuCommand(uint16_t, int) {}
  virtual HMENU menuHandle() const { return nullptr; }
  // The number of records in the table's logical order; 0 without a table.
  virtual long entries() const;
  virtual int setRecStatus(int32_t status);
  virtual int unselect(int how);
  // Designer views answer these.
  virtual void desChooseAction(int) {}
  virtual void desExitEdit() {}
  virtual void desSelectObjects() {}
  virtual void desSetFontName(const char*) {}
  virtual void desSetFontSize(int) {}
  virtual void desSetFontWeight(int) {}
  virtual void desSetFontItalic(uint8_t) {}
  virtual void desSetFontUnderline(uint8_t) {}
  virtual void desSetFontCharset(uint8_t) {}
  virtual void desSetFontPitchfamily(uint8_t) {}
  virtual void setRelation() {}
  virtual int shuffle() { return 1; }

  int hasBaseTable() override { return table != nullptr; }
  int macroData(int where, const char* name, cMacro& out) override { return macroData(where, name, out, 0); }
  int menuData(int where, const char* name, cMenu& out) override { return menuData(where, name, out, 0); }
  int sortData(int where, const char* name, cSort& out) override { return sortData(where, name, out, 0); }
  // What a run sends or posts to its view goes to the view's window.
  LRESULT sendDocument(UINT message, WPARAM wParam, LPARAM lParam) override;
  void postDocument(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The document file name, null when the view has none.
  const char* documentPath() override;

  // The table's current record number; 0 without a table.
  long curRno() const;
  // One trigger of the base table's dictionary by kind: op 0 reads (text
  // cleared first), 1 stores, any other removes.
  int triggerData(uint16_t triggerKind, const char* name, cString& text, int op);

  int recStatus() const { return status; }
  cTable* baseTable() const { return table; }
  cFrame* viewFrame() const { return frame; }
  int32_t viewFlags() const { return flags; }
  void setViewFlags(int32_t newFlags) { flags = newFlags; }
  char* recordBuffer() const { return record; }

  // Shows why the view is busy (the bracket's text, or the long operation
  // running on its table) and answers 1; 0 when it is free.
  int isWorking();

  // The record being edited written back, the same for every kind of
  // view: an update of an existing record or an append from the new-record
  // row, each vetoable by the parent, then the stored record read again.
  // 1 when written, when there was nothing to write or when the write was
  // refused by a right or a veto (the changes dropped, the stored record
  // shown again); 0 when the table failed (shown over the view; the buffer
  // keeps the changes as the user made them, its changed mark included,
  // and the record stays in edit, so leaving it again writes it).
  // *changeFlags receives the table's change flags.
  int writeCurRecord(uint32_t* changeFlags = nullptr);
  // Reads the current record into the buffer, or prepares the empty new
  // record on the new-record row; a failure is shown.
  virtual void readCurRecord() {}
  // Whether the current record may be rewritten, and a record appended.
  virtual int updatable() const { return !(flags & VIEW_NO_MODIFY); }
  virtual int appendable() const { return !(flags & VIEW_NO_APPEND); }
  // Prepares an empty record as the view's new-record row starts it; 0
  // with the message in the error state.
  virtual int makeNewRecord(char* buffer);
  // Whether a record buffer differs from a new empty record in its fields
  // (the flag byte and the record number are not compared).
  int differsFromNew(const char* buffer);

 protected:
  void workStart(const char* text);
  void workEnd();

  uint16_t kind = 0;
  cTable* table = nullptr;
  cFrame* frame = nullptr;
  int32_t status = REC_IDLE;
  int32_t flags = 0;
  cRecord record;
  int32_t working = 0;
  cString workText;

 private:
  bool takeChangedStoredRecord();
  // Puts the status back to idle and reads the stored record again; 1.
  int discardChanges();
  // Sends a record notification with the value to the parent; its answer.
  LRESULT notifyRecord(WORD code, int32_t value);
  // The refusals every dictionary operation makes first: no table, or a
  // place other than the table's dictionary (shown at once).
  int dictionaryReady(int where, const char* operation);
  int kindRefused(const char* operation);
};

