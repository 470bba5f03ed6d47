// cFormBinding: the current record in the form's items: shown, moved
// through, committed from the focused item and written back, child tables
// linked to it, records found, selected, deleted and copied.
#pragma once

#include <cstdint>

#include "platform/wintypes.h"

class cFormView;
class cUserItem;
class cVarList;

class cFormBinding {
 public:
  explicit cFormBinding(cFormView& view) : view_(view) {}
  cFormBinding(const cFormBinding&) = delete;
  cFormBinding& operator=(const cFormBinding&) = delete;

  // The same for the form's own record, whatever object has the focus.
  void deleteFormRecord(int deleteFlag);
  // DOC_FIND: a focused grid's own search, else the record found by the
  // request in the chosen or the focused field becomes the current one.
  // 1 when found, 0 with the reason in the error state.
  LRESULT findInForm(void* request);
  // DOC_SELECTRANGE, DOC_SELECTGROUP (each after its dialog) and
  // DOC_SELECTNULL: the records kept become a new selection and the parent
  // hears of it; a failure is shown.
  LRESULT selectRecords(UINT message);
  void prepareItems();
  int showRecord(long number, int openEvent);
  int moveRecord(long number, int force);
  int saveRecord();
  int commitFocused(int flushGrids);
  int commitWordField(cUserItem* item);
  void showItemValue(cUserItem* item);
  void refreshFieldItem(cUserItem* item);
  // A field without a control: its value loaded for painting (a long text
  // made rich text, which the painter shows) and its place repainted.
  void loadPaintedField(cUserItem* item);
  void showVarItem(cUserItem* item);
  void refreshAll();
  int linkChildTable(cUserItem* item, int relink);
  void relinkChildTables();
  void varsToItems(cVarList* variables);
  void onDocReset(int kind, long number);
  void undoRecord();
  // DOC_COPYRECORDS: the current record appended to a table document the
  // person names; 1 when copied (the parent told), 0 after showing why not.
  int copyCurRecordToFile();
  int commitField(cUserItem* item);
  int commitVariable(cUserItem* item);
  int commitOldCombo(cUserItem* item);


 private:
  cFormView& view_;
};
