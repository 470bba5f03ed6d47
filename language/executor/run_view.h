// What a run asks of the view its code belongs to (a table or query grid,
// a form, a report, a rich-text document): its kind, whether it has a base
// table, and the procedures and conditions it keeps. The views of the
// shell answer it with their own operations of these names.
#pragma once

#include <cstdint>

#include "core/cstring.h"
#include "platform/wintypes.h"

class cBuffer;
class cMacro;
class cMenu;
class cSort;

class cRunView {
 public:
  virtual ~cRunView() = default;

  // 1 table grid, 2 query grid, 3 form, 4 report, 14 rich text.
  virtual uint16_t viewType() = 0;
  // The view's window, which owns the boxes and dialogs a run opens; null
  // for a view without one.
  virtual HWND runWindow() { return nullptr; }
  virtual int hasBaseTable() = 0;
  // The source (kind 1) or condition text (kind 2) of a name, where 1
  // meaning the base table's dictionary; 1, or 0 with the message in the
  // error state.
  virtual int proc(int where, uint16_t kind, const char* name, cString& out) = 0;
  // The stored compiled code (kind 96) of a name; 1 or 0.
  virtual int procCompiled(int where, uint16_t kind, const char* name, cBuffer& out) = 0;

  // The document messages a run's built-ins send or post to the view
  // (DOC_* of core/document_messages.h); a view that does not answer one
  // gives 0.
  virtual LRESULT sendDocument(UINT message, WPARAM wParam, LPARAM lParam) {
    (void)message, (void)wParam, (void)lParam;
    return 0;
  }
  virtual void postDocument(UINT message, WPARAM wParam, LPARAM lParam) { (void)message, (void)wParam, (void)lParam; }
  // A table grid shows only the listed fields: pairs of a field number and
  // a width in characters (0 or less the default), ended by a negative
  // field number; it commits its current record first. 0 when it cannot.
  virtual int showFieldSet(const int32_t* pairs) {
    (void)pairs;
    return 0;
  }
  // A form posts itself a command notification carrying the text.
  virtual void postCommand(const char* text) { (void)text; }
  // A form runs the procedure (kind 1, flag 0 or 1) or the macro (kind 2)
  // of the name on its sub-table object; its result, 0 when the object is
  // no sub-table.
  virtual int subtableAction(int kind, const char* object, const char* name, int flag) {
    (void)kind, (void)object, (void)name, (void)flag;
    return 0;
  }
  // The full path of the view's document file; null when it has none.
  virtual const char* documentPath() { return nullptr; }
  // A macro or menu definition by name from where it lives (1 the base
  // table's dictionary, 0 the document); 1, or 0 with the message. A view
  // that keeps none fails saying so.
  virtual int macroData(int where, const char* name, cMacro& out);
  virtual int menuData(int where, const char* name, cMenu& out);
  // A sort definition by name from where it lives (as above), emptied
  // first; a view that keeps none fails saying so.
  virtual int sortData(int where, const char* name, cSort& out);
  // A form's check of the named toggle button, check box or radio button
  // (0 for any other object), and setting it: 1, or 0 with the message.
  virtual int objIsChecked(const char* name) {
    (void)name;
    return 0;
  }
  virtual int objSetCheck(const char* name, int state) {
    (void)name, (void)state;
    return 0;
  }
  // The view's shuffle operation: puts its records in random order; 0 when
  // the view has none (its table is then shuffled).
  virtual int shuffle() { return 0; }
};
