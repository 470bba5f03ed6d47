// Lists filled from tables: a list box or combo box object filled by an
// action, and the old combo box whose drop-down lists a lookup table and
// whose choice copies fields of the chosen row into the form's fields and
// variables. The lookup table stays open between drop-downs while the same
// file and macro are asked for.
// Exercised by tests/forms/form_choice_controls_test.cpp.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "controls/column_combo.h"
#include "controls/combo_edit.h"
#include "controls/list_box.h"
#include "controls/lookup_list.h"
#include "core/error_state.h"
#include "core/file_name.h"
#include "core/messages.h"
#include "core/notification.h"
#include "core/value_type.h"
#include "forms/form_actions.h"
#include "forms/form_view.h"
#include "forms/user_item.h"
#include "language/actions/table_macros.h"
#include "language/host/language_host.h"
#include "language/variables/variables.h"
#include "platform/window/window.h"
#include "storage/records/record.h"
#include "storage/records/table_records.h"
#include "storage/tables/field_values.h"
#include "storage/tables/table.h"

namespace {

// Limit on the source columns of one list line, passed to splitNameList by objSetList.
constexpr int kListFields = 10;
constexpr size_t kListLineBytes = 999;
// Room below a dropped lookup list.
constexpr int kLookupListHeight = 300;

// Tabs count as blank because they separate the columns: a row with three empty columns gives two
// tabs and is still blank. An empty line is blank too.
bool blankLine(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

// Cuts a line at the byte limit without splitting a double-byte character.
void cutLine(std::string& line, size_t limit) {
  // The walk starts at the front because a trail byte cannot be recognised by its value alone.
  // With limit 999, a line of 500 double-byte characters (1000 bytes) is cut to 998, since the
  // next character would end at 1000.
  if (line.size() <= limit) return;
  size_t at = 0;
  while (at < limit) {
    size_t step = static_cast<unsigned char>(line[at]) >= 0x80 ? 2 : 1;
    if (at + step > limit) break;
    at += step;
  }
  line.resize(at);
}

// Null gives an empty string, and only spaces are cut, not tabs.
std::string trimmedEnd(const char* text) {
  std::string out(text ? text : "");
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Answers 0 in every case, so a caller can report the error and fail in one statement.
int invalidFieldName(const char* name, const char* file) {
  qoErrorSetMsg((std::string(kMsgInvalidFieldNameHead) + name).c_str());
  qoErrorSetFile(file);
  return 0;
}

// The field numbers of the names, each a field of the table.
bool fieldsOf(cTable* table, const cArrayStr& names, const char* file, std::vector<int>& out) {
  // Stops at the first bad name, leaving the earlier numbers in out, so callers must give up on
  // false. An empty name list succeeds with nothing added; each caller deals with that itself.
  for (int i = 0; i < names.count(); ++i) {
    int field = table->fldNo(names[i]);
    if (field < 0 || !table->fldIsValid(field)) return invalidFieldName(names[i], file) != 0;
    out.push_back(field);
  }
  return true;
}

// Where a transferred value goes: a field of the form's table, a form
// variable or a global variable.
struct Destination {
  // A field of 0 or more selects the form's table; otherwise variable is used. The pointer is
  // borrowed from a variable list, which must outlive this record.
  int field = -1;
  cVar* variable = nullptr;
  bool global = false;
  unsigned short type = 0;
};

bool refusedType(unsigned short type) { return type == TYPE_TEXT || type == TYPE_IMAGE || type == TYPE_OLE; }

}  // namespace

// The file, macro and field names are all checked before the control is emptied, so a mistake in
// them leaves the old list standing. Each row then becomes one line of tab-separated columns with
// a number attached.
int cFormActions::objSetList(const char* itemName, const char* fileName, const char* macroName, const char* fieldList,
                          const char* valueField) {
  cUserItem* target = view_.input.findObject(itemName);
  if (!target || (target->type() != ITEM_LISTBOX && target->type() != ITEM_COMBOBOX))
    return qoErrorSetMsg(kMsgNotListOrCombo);
  cString path = view_.docRelativePath(cString(fileName ? fileName : ""));
  std::unique_ptr<cVarList> variables;
  // The form's variables are made available to the opening only when the source is the form's own
  // table file.
  if (view_.table && qoSamePath(path, view_.table->path())) variables.reset(view_.varList());
  std::unique_ptr<cTable> source(dbOpenFileMacro(path, macroName, variables.get()));
  if (!source) return 0;
  cArrayStr names;
  splitNameList(fieldList, kListFields, names);
  std::vector<int> fields;
  if (!fieldsOf(source.get(), names, fileName, fields)) return 0;
  if (fields.empty()) return qoErrorSetMsg(kMsgNoSourceFields);
  int valueNo = valueField && *valueField ? source->fldNo(valueField) : -1;
  // The value is read straight into a 32-bit integer below, so a field of another type is dropped
  // and the default number is used.
  if (valueNo >= 0 && (!source->fldIsValid(valueNo) || source->fldType(valueNo) != TYPE_INT)) valueNo = -1;
  cListbox* list = target->wndType() == ITEMWND_LIST ? static_cast<cListbox*>(target->control()) : nullptr;
  cCombo* combo = target->wndType() == ITEMWND_COMBO ? static_cast<cCombo*>(target->control()) : nullptr;
  if (!list && !combo) return 1;
  HWND window = list ? list->wnd() : combo->wnd();
  // Drawing is off while the rows are added. The loop therefore leaves by break and not by return,
  // so that drawing is switched on again below.
  SendMessageA(window, WM_SETREDRAW, FALSE, 0);
  if (list) list->removeAll();
  else combo->removeAll();
  std::vector<char> record(static_cast<size_t>(source->recSize()));
  const long total = source->entries();
  for (long n = 0; n < total; ++n) {
    if (!source->records().recReadWithPno(record.data(), n)) break;
    std::string line;
    for (size_t f = 0; f < fields.size(); ++f) {
      if (f) line += '\t';
      line += trimmedEnd(source->values().fldValueStrFormatted(record.data(), fields[f], 0));
    }
    cutLine(line, kListLineBytes);
    if (blankLine(line)) continue;
    // Without a value field the line keeps the row's hidden field plus one: 6 is stored as 7. A
    // valid value field overwrites it.
    int32_t kept = GetHiddenFld(record.data()) + 1;
    if (valueNo >= 0) source->values().fldValue(record.data(), valueNo, &kept);
    int at = list ? list->add(line.c_str()) : combo->add(line.c_str());
    if (at < 0) break;
    if (list) list->setValue(at, kept);
    else combo->setValue(at, kept);
  }
  SendMessageA(window, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(window, nullptr, TRUE);
  return 1;
}

// Fills and drops the list from the kept lookup table, or from a newly opened one. This must come
// before transferComboFields, which reads the chosen row from the table kept here.
void cFormActions::dropDownOldCombo(cUserItem* item) {
  if (!item || item->wndType() != ITEMWND_COMBOEDIT) return;
  auto* control = static_cast<cComboEdit*>(item->control());
  cComboProp properties;
  // The texts go into a separate property object, so shortening the first one below does not alter
  // the item.
  for (int i = 0; i < 4; ++i) properties.setText(i, item->propertyText[i]);
  std::string sourceText = properties.text(0).hasContent() ? static_cast<const char*>(properties.text(0)) : "";
  // The source is the file, then optionally a semicolon and a macro: "stock;sorted" gives file
  // "stock" and macro "sorted". Without a semicolon the whole text is the file and the macro is
  // empty.
  std::string file = sourceText.substr(0, sourceText.find(';'));
  std::string macro = sourceText.find(';') == std::string::npos ? "" : sourceText.substr(sourceText.find(';') + 1);
  cTable* lookup = nullptr;
  bool opened = false;
  // The file is compared as written in the property, which is also how it is stored below, not as
  // the resolved path.
  if (lookupTable && qoSamePath(lookupFile, file.c_str()) && macro == lookupMacro) {
    lookup = lookupTable;
  } else {
    cString path = view_.docRelativePath(cString(file.c_str()));
    std::unique_ptr<cVarList> variables;
    if (view_.table && qoSamePath(path, view_.table->path())) variables.reset(view_.varList());
    lookup = dbOpenFileMacro(path, macro.c_str(), variables.get());
    if (!lookup) {
      qoErrorShow(view_.hwnd);
      return;
    }
    opened = true;
  }
  // The fill reads the source text as the file its message names.
  properties.setText(0, file.c_str());
  // Both edges belong to the rectangle: left 10 and right 109 give a width of 100. The fill gets
  // its address, and the result sets the dropped width.
  int width = item->rect.right - item->rect.left + 1;
  cCombo* list = control->wndList();
  if (!CbFillLookupList(list, &properties, lookup, &width)) {
    // A table opened just now belongs to nobody yet and is deleted here, leaving the kept one
    // alone. If the kept one itself failed, it is dropped, so the next drop-down opens it afresh.
    if (opened) delete lookup;
    else freeLookupTable();
    qoErrorShow(view_.hwnd);
    return;
  }
  if (opened) {
    // The former table is given up only after the new one has filled the list. This call also
    // clears both names, so it must precede storing the new ones.
    freeLookupTable();
    lookupTable = lookup;
    snprintf(lookupFile, sizeof lookupFile, "%s", file.c_str());
    snprintf(lookupMacro, sizeof lookupMacro, "%s", macro.c_str());
  }
  list->setDroppedWidth(width);
  list->showDropDown();
  list->setFocus();
}

void cFormActions::transferComboFields(cUserItem* item) {
  if (!item || item->wndType() != ITEMWND_COMBOEDIT || !lookupTable) return;
  auto* control = static_cast<cComboEdit*>(item->control());
  cCombo* list = control->wndList();
  int row = list->curSel();
  if (row < 0) return;
  std::string chosen = static_cast<const char*>(list->textOf(row)) ? static_cast<const char*>(list->textOf(row)) : "";
  // The line holds tab-separated columns and the edit part takes the first: "A01", a tab and
  // "Seoul" give "A01".
  control->setText(chosen.substr(0, chosen.find('\t')).c_str());
  control->setModify(1);
  if (!transferLookupRow(item, list->valueOf(row))) qoErrorShow(view_.hwnd);
}

// Copies the chosen row's fields to their destinations, paired by position. Names, counts and
// types are all checked before the first value is written, so a wrong definition changes nothing.
int cFormActions::transferLookupRow(cUserItem* item, long lookupRecord) {
  const char* sourceText = item->propertyText[0];
  cArrayStr sourceNames, destinationNames;
  splitNameList(item->propertyText[2], 0x7FFF, sourceNames);
  splitNameList(item->propertyText[3], 0x7FFF, destinationNames);
  std::vector<int> sources;
  if (!fieldsOf(lookupTable, sourceNames, sourceText, sources)) return 0;
  std::unique_ptr<cVarList> variables(view_.varList());
  cVarList* globals = languageHost().globalVariables();
  std::vector<Destination> destinations;
  for (int i = 0; i < destinationNames.count(); ++i) {
    Destination d;
    const char* name = destinationNames[i];
    // The search order decides between equal names: a field of the form's table wins over a form
    // variable, and that over a global one.
    if (view_.table && (d.field = view_.table->fldNo(name)) >= 0 && view_.table->fldIsValid(d.field)) {
      d.type = view_.table->fldType(d.field);
    } else if ((d.variable = findVarByName(variables.get(), name, nullptr)) != nullptr) {
      // The failed test above may have left the number of a field that is not valid; -1 makes the
      // later checks treat this as a variable.
      d.field = -1;
      d.type = d.variable->type();
    } else if ((d.variable = findVarByName(globals, name, nullptr)) != nullptr) {
      d.field = -1;
      d.global = true;
      d.type = d.variable->type();
    } else {
      return qoErrorSetMsg((std::string(kMsgInvalidDestinationHead) + name).c_str());
    }
    destinations.push_back(d);
  }
  if (sources.size() != destinations.size()) return qoErrorSetMsg(kMsgTransferCountMismatch);
  if (sources.empty()) return 1;
  bool toField = false;
  for (size_t i = 0; i < sources.size(); ++i) {
    unsigned short from = lookupTable->fldType(sources[i]);
    if (refusedType(from)) return qoErrorSetMsg((cType(from).name() + kMsgTransferTypeRefusedTail).data());
    unsigned short to = destinations[i].type;
    // A string source may go to a destination of any text type, so the pair is compared as two
    // strings. The destination's real type is still used for the conversion later.
    if (TYPE_STR == from && cVar::isTextType(to)) to = TYPE_STR;
    if (!lookupTypesMatch(from, to)) return qoErrorSetMsg(kMsgTransferTypeMismatch);
    toField = toField || destinations[i].field >= 0;
  }
  // Only a transfer into a table field puts the record into the writing state; one that sets
  // variables alone does not. A refusal ends the transfer before anything is written.
  if (toField && !view_.setRecStatus(REC_WRITING)) return 0;
  std::vector<char> row(static_cast<size_t>(lookupTable->recSize()));
  if (!lookupTable->records().recRead(row.data(), lookupRecord)) return 0;
  bool wroteField = false, wroteVariable = false;
  for (size_t i = 0; i < sources.size(); ++i) {
    const cFld* field = lookupTable->getFld(sources[i]);
    unsigned short from = lookupTable->fldType(sources[i]);
    // Room for the field's width but at least 8 bytes, plus a closing zero: width 20 gives 21
    // bytes, width 4 gives 9.
    std::vector<char> value(static_cast<size_t>(std::max<int>(field ? field->width : 0, 8)) + 1, 0);
    lookupTable->values().fldValue(row.data(), sources[i], value.data());
    const Destination& d = destinations[i];
    std::vector<char> stored = lookupValueFor(value, from, d.type);
    if (d.field >= 0) {
      int changed = 0;
      if (!view_.table->values().fldSetValue(view_.curRno(), view_.record, d.field, stored.data(), &changed)) return 0;
      wroteField = true;
    } else {
      d.variable->setData(stored.data());
      // A global variable is announced at once for each change, while form variables are copied to
      // the items together at the end.
      if (d.global) {
        cNoti noti;
        noti.globalVarChanged();
      } else {
        wroteVariable = true;
      }
    }
  }
  view_.binding.commitFocused(0);
  if (wroteField) view_.binding.refreshAll();
  // The new values exist only in this function's own list, which is freed on return, so they must
  // reach the items now.
  if (wroteVariable) view_.binding.varsToItems(variables.get());
  return 1;
}

void cFormActions::freeLookupTable() {
  // Deleting null does nothing, so this may be called when no table is kept.
  delete lookupTable;
  lookupTable = nullptr;
  lookupFile[0] = '\0';
  lookupMacro[0] = '\0';
}
