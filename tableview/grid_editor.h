// cGridEditor: the one typed edit laid over the current cell, its text
// parsed into the record, and the lookup list dropped under a lookup cell
// with the source table it reads.
// Exercised by tests/tableview/grid_editing_test.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wintypes.h"

class cButton;
class cCombo;
class cComboProp;
class cEdit;
class cTable;
class cTableView;

class cGridEditor {
 public:
  explicit cGridEditor(cTableView& view) : view_(view) {}
  cGridEditor(const cGridEditor&) = delete;
  cGridEditor& operator=(const cGridEditor&) = delete;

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
  // Lookup cells: the list dropped under the current cell from the
  // field's source table, the chosen record taken in.
  int isPopupFid(int column) const;
  void popSource();
  cButton* lookupButton() const { return popupButton; }
  cCombo* lookupCombo() const { return lookupList; }
  // The source table kept from the last lookup; null when none.
  cTable* keptLookupSource() const { return lookupSource; }
  // Editing.
  void show_edit(int offset, int column, const RECT& rect);
  void hide_edit();
  // Whether the editor rests collapsed, empty and with nothing to undo, as
  // hide_edit would leave it.
  bool restsEmpty() const;
  // The colours of the collapsed editor: those of the block cursor under
  // it, so that it shows only its caret. Null for an open editor.
  HBRUSH collapsedEditorColours(HDC dc, HWND control);
  void makeEditor(bool rightAligned);
  void start_edit(WPARAM keys, int x, int y, int right);
  void clearCell();
  void onCommand(int id, HWND control, int code);
  void makeLookupParts();
  void freeLookupParts();
  void releaseLookupSource();
  bool fieldLocked(int column) const;

  cEdit* editor = nullptr;

 private:
  // The field's lookup properties (null for another field).
  const cComboProp* lookupOf(int column) const;
  void comboSelected();
  void setEditorText(const char* text);
  void emptyEditor();
  void placePopupButton(int column, const RECT& rect);
  void parkPopupButton();
  void lookupEnded(bool chosen);

  cTableView& view_;
  cButton* popupButton = nullptr;
  cCombo* lookupList = nullptr;
  cTable* lookupSource = nullptr;
  char lookupSourceName[260] = {};
  char lookupMacroName[100] = {};
  bool editorRight = false;
  bool popupParked = false;  // the lookup button placed out of sight by parkPopupButton
  int editorQuiet = 0;
};
