// Lookup cells: a field whose lookup properties name a source table and
// the fields to show gets a small button in its cell; the button or
// Alt+Down drops a list of the source's records under the cell, and the
// chosen record's fetched fields go into the current record's receiving
// fields (or its first shown field into the cell). The last source opened
// is kept for the next lookup of the same table and macro.
// Exercised by tests/tableview/grid_lookup_test.cpp.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/button.h"
#include "controls/column_combo.h"
#include "controls/lookup_list.h"
#include "controls/typed_edit.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/files.h"
#include "core/messages.h"
#include "language/actions/table_macros.h"
#include "platform/window/window.h"
#include "shell/library_objects.h"
#include "shell/text_draw.h"
#include "shell/window_placement.h"
#include "storage/dictionary/lookup_list_props.h"
#include "storage/records/table_records.h"
#include "storage/tables/field.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"
#include "tableview/column_layout.h"
#include "tableview/grid_editor.h"
#include "tableview/table_view.h"

namespace {

constexpr uint16_t kPopupButtonId = 2;
constexpr uint16_t kLookupListId = 3;

std::string textOf(const cString& text) { return text.length() > 0 ? static_cast<const char*>(text) : ""; }

// The lookup source "table;macro" in its two parts.
void splitSource(const std::string& source, std::string& file, std::string& macro) {
  size_t cut = source.find(';');
  file = source.substr(0, cut);
  macro = cut == std::string::npos ? "" : source.substr(cut + 1);
}

// Shows the storage's message with the file it concerns over the grid.
void showLookupError(HWND window, const char* message, const char* file) {
  qoErrorSetMsg(message);
  if (file) qoErrorSetFile(file);
  qoErrorShow(window);
}

}  // namespace

const cComboProp* cGridEditor::lookupOf(int column) const {
  const cFld* field = view_.table ? view_.table->getFld(view_.fid->fldNo(column)) : nullptr;
  if (!field || !field->lookup.text(0).hasContent() || !field->lookup.text(1).hasContent()) return nullptr;
  return &field->lookup;
}

int cGridEditor::isPopupFid(int column) const { return lookupOf(column) != nullptr; }

void cGridEditor::makeLookupParts() {
  popupButton = newButton(view_.hwnd, kPopupButtonId, 1, 0);
  popupParked = false;
  popupButton->setBitmap(qolObjects().bitmaps[int(LibraryBitmap::Popup)], nullptr);
  lookupList = new cCombo(view_.hwnd, kLookupListId, 0);
  lookupList->setFont(view_.gridFont());
}

void cGridEditor::freeLookupParts() {
  releaseLookupSource();
  deleteButton(popupButton);
  popupButton = nullptr;
  delete lookupList;
  lookupList = nullptr;
}

void cGridEditor::releaseLookupSource() {
  delete lookupSource;
  lookupSource = nullptr;
  lookupSourceName[0] = '\0';
  lookupMacroName[0] = '\0';
}

// The button stands right of the editing rectangle of a lookup cell, and
// out of sight on any other cell.
void cGridEditor::placePopupButton(int column, const RECT& rect) {
  if (!popupButton || !popupButton->wnd()) return;
  if (!isPopupFid(column) || !view_.canEdit()) {
    parkPopupButton();
    return;
  }
  popupParked = false;
  MoveWindow(popupButton->wnd(), rect.right + 3, rect.top - 1, 16, rect.bottom - rect.top + 1, TRUE);
  ShowWindow(popupButton->wnd(), SW_SHOW);
}

// Out of sight between lookup cells; a button parked already stays where
// it is (every move of the cursor parks it again).
void cGridEditor::parkPopupButton() {
  if (!popupButton || !popupButton->wnd() || popupParked) return;
  qoMoveChildAway(popupButton->wnd(), -1000, -1000, 16, 16);
  popupParked = true;
}

void cGridEditor::popSource() {
  const cComboProp* properties = lookupOf(view_.curFid);
  if (!properties || !view_.canEdit() || !lookupList) return;
  RECT cell{};
  view_.painter.cellRect(&cell, view_.curFid, view_.table->curRno());
  std::string file, macro;
  splitSource(textOf(properties->text(0)), file, macro);
  char folder[QO_MAX_PATH] = {};
  qoSplitPath(folder, view_.table->path(), QO_PATH_DRIVE_FOLDER);
  char path[QO_MAX_PATH] = {};
  qoMakeFullName(path, file.c_str(), folder, nullptr);
  cTable* source = nullptr;
  bool opened = false;
  if (lookupSource && strcasecmp(lookupSourceName, path) == 0 && macro == lookupMacroName) {
    source = lookupSource;
  } else {
    source = dbOpenFileMacro(path, macro.c_str(), nullptr);
    if (!source) {
      qoErrorShow(view_.hwnd);
      return;
    }
    opened = true;
  }
  cComboProp fill;
  fill.set(*properties);
  fill.setText(0, file.c_str());
  int width = cell.right - cell.left;
  if (!CbFillLookupList(lookupList, &fill, source, &width)) {
    if (opened) delete source;
    else releaseLookupSource();
    qoErrorShow(view_.hwnd);
    return;
  }
  if (opened) {
    releaseLookupSource();
    lookupSource = source;
    std::snprintf(lookupSourceName, sizeof lookupSourceName, "%s", path);
    std::snprintf(lookupMacroName, sizeof lookupMacroName, "%s", macro.c_str());
  }
  // A row of the grid's least height would leave items lower than their
  // text: they are never made lower than the line of the grid's font.
  lookupList->setItemHeight(0, std::max(view_.fid->rowCy - 7, qoGetTextCy(view_.gridFont())));
  // On top of its siblings: the cell's button, made before the list, would
  // otherwise stand over the list's field.
  SetWindowPos(lookupList->wnd(), HWND_TOP, cell.left, cell.top, width, 300, SWP_SHOWWINDOW);
  lookupList->setDroppedWidth(width);
  lookupList->showDropDown();
  SetFocus(lookupList->wnd());
}

void cGridEditor::lookupEnded(bool chosen) {
  if (lookupList) ShowWindow(lookupList->wnd(), SW_HIDE);
  view_.setFocus();
  if (chosen) comboSelected();
}

void cGridEditor::comboSelected() {
  if (!view_.setRecStatus(REC_WRITING)) return;
  int row = lookupList ? lookupList->curSel() : -1;
  const cComboProp* properties = lookupOf(view_.curFid);
  if (row < 0 || !lookupSource || !properties) return;
  int current = view_.fid->fldNo(view_.curFid);
  cArrayStr receiving, fetched, shown;
  splitNameList(textOf(properties->text(3)).c_str(), 0x7FFF, receiving);
  splitNameList(textOf(properties->text(2)).c_str(), 0x7FFF, fetched);
  splitNameList(textOf(properties->text(1)).c_str(), 0x7FFF, shown);
  std::vector<int> to, from;
  for (int i = 0; i < receiving.count(); ++i) {
    int field = view_.table->fldNo(receiving[i]);
    if (field < 0 || !view_.table->fldIsValid(field))
      return showLookupError(view_.hwnd, (std::string(kMsgInvalidFieldNameHead) + receiving[i]).c_str(), view_.table->path());
    to.push_back(field);
  }
  bool currentAdded = false;
  if (std::find(to.begin(), to.end(), current) == to.end()) {
    to.push_back(current);
    currentAdded = true;
  }
  std::string sourceText = textOf(properties->text(0));
  for (int i = 0; i < fetched.count(); ++i) {
    int field = lookupSource->fldNo(fetched[i]);
    if (field < 0 || !lookupSource->fldIsValid(field))
      return showLookupError(view_.hwnd, (std::string(kMsgInvalidFieldNameHead) + fetched[i]).c_str(), sourceText.c_str());
    from.push_back(field);
  }
  if (currentAdded) {
    const char* first = shown.count() > 0 ? static_cast<const char*>(shown[0]) : "";
    int field = lookupSource->fldNo(first);
    if (field < 0 || !lookupSource->fldIsValid(field))
      return showLookupError(view_.hwnd, (std::string(kMsgInvalidFieldNameHead) + first).c_str(), sourceText.c_str());
    from.push_back(field);
  }
  if (from.size() != to.size()) return showLookupError(view_.hwnd, kMsgTransferCountMismatch, nullptr);
  for (size_t i = 0; i < from.size(); ++i)
    if (!lookupTypesMatch(lookupSource->fldType(from[i]), view_.table->fldType(to[i])))
      return showLookupError(view_.hwnd, kMsgTransferTypeMismatch, nullptr);
  std::vector<char> chosen(static_cast<size_t>(lookupSource->recSize()));
  if (!lookupSource->records().recRead(chosen.data(), lookupList->valueOf(row))) {
    qoErrorShow(view_.hwnd);
    return;
  }
  for (size_t i = 0; i < from.size(); ++i) {
    const cFld* field = lookupSource->getFld(from[i]);
    std::vector<char> value(static_cast<size_t>(std::max<int>(field ? field->width : 0, 8)) + 1, 0);
    lookupSource->values().fldValue(chosen.data(), from[i], value.data());
    std::vector<char> stored = lookupValueFor(value, lookupSource->fldType(from[i]), view_.table->fldType(to[i]));
    int changed = 0;
    if (!view_.table->values().fldSetValue(view_.table->curRno(), view_.record, to[i], stored.data(), &changed)) {
      qoErrorShow(view_.hwnd);
      break;
    }
  }
  view_.painter.invalidateCurrentRow();
  UpdateWindow(view_.hwnd);
  view_.painter.move_block();
}
